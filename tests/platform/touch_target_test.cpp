// What a finger can do now: the targets the game lists (a small world of buttons, holds and a
// drag in every state that matters), how they look, and the trace's word for a touch in vain.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/hold_control.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/touch_target.h"
#include "platform/world.h"
#include "support/marked_handlers.h"
#include "support/world_fixture.h"

namespace pw::touch_target_test {

using testing::kStep;

using Handlers = testing::MarkedHandlers;

// A drag with a goal, as a stage's tool offers itself, hinting at itself beside its own target;
// and an arrow hint beside its object.
class Tool : public Component {
 public:
  PW_COMPONENT(Tool)
  static void Bind(ClassBuilder<Tool>&) {}
  void OfferTouch(TouchOffers& offers) const override {
    offers.Target(*this, TouchKind::kDrag, Readiness::kLive, false, Area{-1, -1, 1, 1});
    offers.HintOn(object());
  }
};
class Arrow : public Component {
 public:
  PW_COMPONENT(Arrow)
  static void Bind(ClassBuilder<Arrow>&) {}
  void OfferHint(TouchOffers& offers) const override { offers.HintAt(object().Position()); }
};

struct Misses : WorldListener {
  void OnMiss(Vec3 at) override { at_.push_back(at); }
  void OnTap(const SceneObject& o, std::string_view, int) override { taken.push_back("tap " + o.Name()); }
  void OnHold(const SceneObject& o, bool down) override {
    if (down) taken.push_back("hold " + o.Name());
  }
  std::vector<Vec3> at_;
  std::vector<std::string> taken;  // what the presses started
};

class TouchTargetsTest : public ::testing::Test {
 protected:
  TouchTargetsTest() {
    world.echo_log = false;
    world.AddListener(&misses);
    handlers = &world.CreateObject("handlers").Add<Handlers>();
  }
  SceneObject& Button(const std::string& name, Vec3 at, std::string handler = "stay", int order = 1) {
    SceneObject& o = world.CreateObject(name);
    o.SetLocalPosition(at);
    AddSprite(o, "button_round", {1, 1, 1, 1}, {1, 1, 0}, order);
    o.Add<BoxShape2D>();
    auto& b = o.Add<TapButton>();
    b.target = ObjectRef(handlers->object());
    b.handler = std::move(handler);
    return o;
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) world.Step(kStep);
  }
  const TouchTarget* Listed(const std::string& name) { return TargetOf(TouchTargets(world, camera), world.objects().Find(name)); }

  World world;
  Camera camera;  // 16:9: x -5.33 to 5.33, y -3 to 3
  Misses misses;
  Handlers* handlers = nullptr;
};

TEST_F(TouchTargetsTest, ListsWhatAFingerCanDoNowAndNothingElse) {
  Button("live", {-3, 1, 0});
  Button("disabled", {-1.5, 1, 0}).Get<TapButton>()->enabled = false;
  Button("away", {0, 1, 0}, "away");
  Button("onward", {-3, -0.2f, 0}, "onward");
  Button("door", {-1.5, -0.2f, 0}, "door");
  Button("off_screen", {7, 1, 0});
  Button("half_off", {5.5, -1, 0});
  Button("scaled_away", {3, 1, 0}).SetLocalScale({0, 0, 0});
  Button("transparent", {1.5, 1, 0}).Get<SpriteRenderer>()->color.a = 0;
  Button("covered", {-3, -1.5, 0});
  SceneObject& cover = world.CreateObject("cover");  // a panel over it, its box in front
  cover.SetLocalPosition({-3, -1.5, 0});
  AddSprite(cover, "button_round", {1, 1, 1, 1}, {2, 2, 0}, 5);
  cover.Add<BoxShape2D>().size = {2, 2, 0};
  SceneObject& hold = world.CreateObject("hold");
  hold.SetLocalPosition({0, -1.5, 0});
  hold.Add<BoxShape2D>();
  hold.Add<HoldControl>();
  SceneObject& tool = world.CreateObject("tool");
  tool.SetLocalPosition({2, -1.5, 0});
  tool.Add<BoxShape2D>();
  tool.Add<HoldControl>();  // a drag is also held: the drag is what the object is
  tool.Add<Tool>();
  SceneObject& arrow = world.CreateObject("arrow");  // over the live button, within reach
  arrow.SetLocalPosition({-3, 2.2f, 0});
  arrow.Add<Arrow>();
  Frames(1);

  struct Case {
    const char* name;
    bool listed;
    TouchKind kind = TouchKind::kTap;
    bool leaves = false, hinted = false, whole = false;
    bool forward = false, aside = false;
  };
  const Case cases[] = {
      {"live", true, TouchKind::kTap, false, true, true},
      {"disabled", false, {}, false, false, false},
      {"away", true, TouchKind::kTap, true, false, true},
      {"onward", true, TouchKind::kTap, false, false, true, true, false},
      {"door", true, TouchKind::kTap, false, false, true, false, true},
      {"off_screen", false, {}, false, false, false},
      {"half_off", true, TouchKind::kTap, false, false, false},
      {"scaled_away", false, {}, false, false, false},
      {"transparent", false, {}, false, false, false},
      {"covered", false, {}, false, false, false},
      {"cover", false, {}, false, false, false},  // a box that answers nothing is no target
      {"hold", true, TouchKind::kHold, false, false, true},
      {"tool", true, TouchKind::kDrag, false, true, true},
  };
  const std::vector<TouchTarget> targets = TouchTargets(world, camera);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TouchTarget* t = TargetOf(targets, world.objects().Find(c.name));
    ASSERT_EQ(t != nullptr, c.listed);
    if (!t) continue;
    EXPECT_EQ(t->kind, c.kind);
    EXPECT_EQ(t->leaves, c.leaves);
    EXPECT_EQ(t->forward, c.forward);
    EXPECT_EQ(t->aside, c.aside);
    EXPECT_EQ(t->hinted, c.hinted);
    EXPECT_EQ(t->Whole(), c.whole);
    EXPECT_TRUE(ViewOf(camera).Contains(t->seen)) << "the part listed as seen lies in view";
    EXPECT_EQ(t->goal.has_value(), c.kind == TouchKind::kDrag);
  }
  // Asked without hints, or for one object alone, a target is what the list says of it, unhinted.
  const std::vector<TouchTarget> unhinted = TouchTargets(world, camera, Hints::kLeftOut);
  ASSERT_EQ(unhinted.size(), targets.size());
  for (size_t k = 0; k < targets.size(); ++k) {
    SCOPED_TRACE(targets[k].object->Name());
    const std::optional<TouchTarget> alone = TouchTargetOf(world, camera, *targets[k].object);
    ASSERT_TRUE(alone.has_value());
    for (const TouchTarget* t : {&unhinted[k], &*alone}) {
      EXPECT_EQ(t->object, targets[k].object);
      EXPECT_EQ(t->kind, targets[k].kind);
      EXPECT_TRUE(t->Whole() == targets[k].Whole() && t->middle == targets[k].middle);
      EXPECT_TRUE(t->leaves == targets[k].leaves && t->forward == targets[k].forward && t->aside == targets[k].aside);
      EXPECT_FALSE(t->hinted);
    }
  }
  for (const Case& c : cases)
    if (!c.listed) {
      EXPECT_FALSE(TouchTargetOf(world, camera, *world.objects().Find(c.name)).has_value()) << c.name;
    }
  // Listed in the order the objects were made, one entry per object.
  ASSERT_EQ(targets.size(), 7u);
  EXPECT_EQ(targets.front().object->Name(), "live");
  EXPECT_EQ(targets.back().object->Name(), "tool");
}

TEST_F(TouchTargetsTest, AButtonThatWaitsLooksDimmedAndOneThatAnswersLooksLive) {
  SceneObject& b = Button("b", {0, 0, 0});
  auto* button = b.Get<TapButton>();
  const auto* sprite = b.Get<SpriteRenderer>();
  Frames(1);
  EXPECT_EQ(TargetReadiness(b), Readiness::kLive);
  EXPECT_TRUE(LooksLive(b));
  EXPECT_EQ(sprite->Shade().r, 1);
  button->enabled = false;
  EXPECT_EQ(TargetReadiness(b), Readiness::kWaiting);
  EXPECT_FALSE(LooksLive(b));
  EXPECT_LT(sprite->Shade().r, 0.6f) << "drawn darker";
  EXPECT_EQ(sprite->color.r, 1) << "its own colour is left alone";
  button->enabled = true;
  // Pressed and let go over it: busy answering for its short wait, and still looking live.
  world.GetSystem<PointerInput>().Press(1, {0, 0, 0});
  Frames(1);
  world.GetSystem<PointerInput>().Release(1, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(TargetReadiness(b), Readiness::kBusy);
  EXPECT_TRUE(LooksLive(b));
  EXPECT_EQ(Listed("b"), nullptr) << "a press now would do nothing";
  Frames(30);
  EXPECT_NE(Listed("b"), nullptr);
  // An object with no target of its own has no readiness and is never dimmed.
  SceneObject& art = world.CreateObject("art");
  AddSprite(art, "button_round", {1, 1, 1, 1}, {1, 1, 0}, 1);
  EXPECT_FALSE(TargetReadiness(art).has_value());
  EXPECT_TRUE(LooksLive(art));
}

TEST_F(TouchTargetsTest, ATouchThatStartsNothingIsAMissWhereItWentDown) {
  Button("live", {-3, 0, 0});
  Button("disabled", {-1, 0, 0}).Get<TapButton>()->enabled = false;
  SceneObject& hold = world.CreateObject("hold");
  hold.SetLocalPosition({1, 0, 0});
  hold.Add<BoxShape2D>();
  hold.Add<HoldControl>();
  SceneObject& plain = world.CreateObject("plain");  // a box that answers nothing
  plain.SetLocalPosition({3, 0, 0});
  plain.Add<BoxShape2D>();
  Frames(1);
  struct Case {
    const char* what;
    Vec3 at;
    bool miss;
  };
  const Case cases[] = {
      {"an enabled button", {-3, 0.2f, 0}, false},
      {"the same button, busy after its tap", {-3, 0, 0}, true},
      {"a disabled button", {-1, 0, 0}, true},
      {"a hold control", {1, 0, 0}, false},
      {"a box that answers nothing", {3, 0, 0}, true},
      {"nothing at all", {0, 2.5f, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    misses.at_.clear();
    auto& input = world.GetSystem<PointerInput>();
    input.Press(1, c.at);
    Frames(1);
    input.Release(1, c.at);
    Frames(1);
    ASSERT_EQ(misses.at_.size(), c.miss ? 1u : 0u);
    if (c.miss) {
      EXPECT_FLOAT_EQ(misses.at_[0].x, c.at.x);
      EXPECT_FLOAT_EQ(misses.at_[0].y, c.at.y);
    }
  }
}

// A box's reach: a press beside a live target, within the reach, presses it; the nearest one takes
// it; nothing reaches through what lies in front, nor onto another target (a button that waits),
// nor for a box that waits or has no reach.
TEST_F(TouchTargetsTest, APressWithinAnAnsweringBoxsReachTakesIt) {
  const auto reach = [](SceneObject& o, float r) -> SceneObject& {
    o.Get<BoxShape2D>()->reach = r;
    return o;
  };
  reach(Button("a", {-3, 0, 0}), 0.5f);       // x -3.5 .. -2.5
  reach(Button("b", {-1.2f, 0, 0}), 0.5f);    // x -1.7 .. -0.7
  reach(Button("waiting", {1, 0, 0}), 0.5f).Get<TapButton>()->enabled = false;  // x 0.5 .. 1.5
  reach(Button("c", {2.2f, 0, 0}), 0.5f);     // x 1.7 .. 2.7
  Button("plain", {4, 0, 0});                 // no reach
  reach(Button("under", {-3, 2, 0}), 0.5f);
  SceneObject& cover = world.CreateObject("cover");  // a card drawn over the button's right side
  cover.SetLocalPosition({-1.8f, 2, 0});
  AddSprite(cover, "button_round", {1, 1, 1, 1}, {1, 1, 0}, 5);
  cover.Add<BoxShape2D>();
  SceneObject& hold = world.CreateObject("hold");
  hold.SetLocalPosition({0, -2, 0});
  hold.Add<BoxShape2D>().reach = 0.5f;
  hold.Add<HoldControl>();
  Frames(1);
  struct Case {
    const char* what;
    Vec3 at;
    const char* taken;  // nullptr: a miss
  };
  const Case cases[] = {
      {"on the button", {-3, 0, 0}, "tap a"},
      {"beside it, within its reach", {-2.2f, 0.3f, 0}, "tap a"},
      {"off a corner, within reach on both axes", {-3.9f, -0.9f, 0}, "tap a"},
      {"within two reaches: the nearer box", {-1.9f, 0, 0}, "tap b"},
      {"beyond the reach", {-3, -1.1f, 0}, nullptr},
      {"on a waiting button, within the reach of a live one: the waiting one's own", {1.4f, 0, 0}, nullptr},
      {"between the waiting button and the live one", {1.6f, 0, 0}, "tap c"},
      {"beside a box with no reach", {4.6f, 0, 0}, nullptr},
      {"on a card in front, within the reach of what lies under it", {-2.2f, 2, 0}, nullptr},
      {"beside a hold", {0, -2.7f, 0}, "hold hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    misses.at_.clear();
    misses.taken.clear();
    auto& input = world.GetSystem<PointerInput>();
    input.Press(1, c.at);
    Frames(1);
    input.Release(1, c.at);
    Frames(40);  // past every button's wait after its tap
    EXPECT_EQ(misses.at_.size(), c.taken ? 0u : 1u);
    if (c.taken) {
      ASSERT_EQ(misses.taken.size(), 1u);
      EXPECT_EQ(misses.taken[0], c.taken);
    } else {
      EXPECT_TRUE(misses.taken.empty());
    }
  }
  // Taken by its reach, a press let go beyond it is no tap, as one let go off the button.
  misses.taken.clear();
  auto& input = world.GetSystem<PointerInput>();
  input.Press(1, {-2.2f, 0, 0});
  Frames(1);
  input.Release(1, {-2.2f, 1.5f, 0});
  Frames(1);
  EXPECT_TRUE(misses.taken.empty());
  // The list still shows what is drawn: the box, not its reach.
  const std::vector<TouchTarget> targets = TouchTargets(world, camera);
  const TouchTarget* a = TargetOf(targets, world.objects().Find("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_FLOAT_EQ(a->box.x0, -3.5f);
  EXPECT_FLOAT_EQ(a->box.x1, -2.5f);
}

}  // namespace pw::touch_target_test
