// The crane controls for small hands: a person at the window gets every sheet to the conveyor
// with at most three presses, by taps or by holds; a held control stops the crane where a sheet
// can be picked up or dropped instead of running past; a press let go on the way runs on to that
// place; a press the wrong way moves nothing and is answered, and its key waits, dimmed.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/hold_control.h"
#include "platform/touch_target.h"
#include "stages/buttons.h"
#include "stages/crane_guide.h"
#include "stages/metal_delivery.h"
#include "support/stage_fixture.h"

namespace pw::testing {
namespace {

constexpr double kTapDown = 0.15;  // seconds a finger rests on a key for a tap

class CraneControls : public StageFixture {
 protected:
  CraneControls() : StageFixture(3) {}
  void SetUp() override {
    Frames(2);
    AwaitControls(12);
    ASSERT_TRUE(Obj("left").ActiveInHierarchy()) << "the controls came";
  }
  void AwaitControls(double limit = 5) {
    const double end = world.Time() + limit;
    while (!Obj("left").ActiveInHierarchy() && world.Time() < end) world.Step(kStep);
  }
  Vec3 Middle(std::string_view name) { return Obj(name).Get<BoxShape2D>()->WorldBox().center; }
  float RailX() { return Obj("m1").LocalPosition().x; }
  float ArmZ() {
    float z = Obj("m3").LocalEuler().z;
    return z > 180 ? z - 360 : z;
  }
  bool Delivered(std::string_view sheet) { return Obj(sheet).Parent()->Name() == "metal_delivery"; }
  int DeliveredCount() {
    int n = 0;
    for (std::string_view s : kMetalSheets) n += Delivered(s);
    return n;
  }
  // Steps until the crane has stood still for `still` seconds (at most `limit`).
  void UntilStill(double still = 0.3, double limit = 8) {
    const double end = world.Time() + limit;
    double since = world.Time();
    float x = RailX(), z = ArmZ();
    while (world.Time() < end && world.Time() - since < still) {
      world.Step(kStep);
      if (std::fabs(RailX() - x) > 1e-5f || std::fabs(ArmZ() - z) > 1e-4f) since = world.Time();
      x = RailX();
      z = ArmZ();
    }
  }
  // A finger on a key for `seconds`, then off.
  void Press(std::string_view key, double seconds) {
    auto& input = world.GetSystem<PointerInput>();
    input.Press(1, Middle(key));
    const double until = world.Time() + seconds;
    world.Step(kStep);
    while (world.Time() + 1e-9 < until) world.Step(kStep);
    input.Release(1, Middle(key));
    world.Step(kStep);
  }
  // A finger on a key until the crane stops under it (or a sheet is dropped and the keys go).
  void HoldTillItStops(std::string_view key) {
    auto& input = world.GetSystem<PointerInput>();
    input.Press(1, Middle(key));
    world.Step(kStep);
    const double end = world.Time() + 8;
    double since = world.Time();
    float x = RailX(), z = ArmZ();
    while (world.Time() < end && world.Time() - since < 0.3 && Obj("left").ActiveInHierarchy()) {
      world.Step(kStep);
      if (std::fabs(RailX() - x) > 1e-5f || std::fabs(ArmZ() - z) > 1e-4f) since = world.Time();
      x = RailX();
      z = ArmZ();
    }
    input.Release(1, Middle(key));
    world.Step(kStep);
  }
};

// How a person picks the next key: the arrow the crane's helper shows, or by eye (over the sheet
// or the drop spot first, then down or up to it).
std::string ByTheArrow(World& world) {
  for (const char* key : {"up", "down", "left", "right"})
    if (SceneObject* arrow = world.objects().Find(std::string("ind_") + key); arrow && arrow->LocalScale().x > 0) return key;
  return {};
}

std::string ByEye(World& world) {
  SceneObject* grabber = world.objects().Find("grabber");
  SceneObject* goal = grabber ? crane_guide::Goal(world, *grabber) : nullptr;
  if (!goal) return {};
  const Vec3 g = grabber->Position(), t = goal->Position();
  if (std::fabs(t.x - g.x) > 0.3f) return t.x < g.x ? "left" : "right";
  return t.y < g.y ? "down" : "up";
}

TEST_F(CraneControls, APersonGetsEverySheetDownWithAtMostThreePresses) {
  struct Way {
    const char* name;
    std::function<std::string(World&)> choose;
    bool taps;  // taps, or holds until the crane stops
  } ways[] = {
      {"taps where the arrow shows", ByTheArrow, true},
      {"holds where the arrow shows", ByTheArrow, false},
      {"taps by eye", ByEye, true},
      {"holds by eye", ByEye, false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    Load(3);
    Frames(2);
    AwaitControls(12);
    std::vector<int> presses(kMetalSheets.size(), 0);
    const double end = world.Time() + 90;
    while (DeliveredCount() < 4 && world.Time() < end) {
      AwaitControls();
      UntilStill(0.4);  // the person looks, and the arrow has had its moment to show
      const std::string key = way.choose(world);
      if (key.empty() || !Obj(key).ActiveInHierarchy()) {
        world.Step(kStep);
        continue;
      }
      const int sheet = DeliveredCount();
      ++presses[sheet];
      if (way.taps)
        Press(key, kTapDown);
      else
        HoldTillItStops(key);
    }
    ASSERT_EQ(DeliveredCount(), 4) << "every sheet reached the conveyor";
    for (size_t k = 0; k < presses.size(); ++k)
      EXPECT_LE(presses[k], 3) << kMetalSheets[k] << " took " << presses[k] << " presses";
  }
}

TEST_F(CraneControls, AHeldControlStopsAboveTheSheetInsteadOfRunningPast) {
  SceneObject& sheet = Obj("metal1");
  Press("left", 4);  // long past the time the whole rail takes from here
  const crane_guide::Plan plan = crane_guide::PlanFor(Obj("m1"), Obj("m3"), Obj("grabber"),
                                                      sheet.Get<BoxShape2D>()->WorldBox().center);
  EXPECT_NEAR(RailX(), plan.rail_x, 0.03f) << "stopped at the sheet's place";
  EXPECT_GT(RailX(), crane_controls::kLeft.target + 0.5f) << "far from the end of the rail";
  // Pressed again, the same control has nowhere to lead: the crane stays over the sheet.
  const float at = RailX();
  Press("left", 0.5);
  EXPECT_NEAR(RailX(), at, 1e-4f);
}

// However long the finger stays, a press let go before the place does not leave the crane there:
// a click that goes down and up within one frame (a quick mouse) as well.
TEST_F(CraneControls, APressLetGoOnTheWayRunsOnToThePlace) {
  for (double seconds : {0.0, 0.05, 0.15, buttons::kTapSeconds + 0.1, 0.8, 1.3}) {
    SCOPED_TRACE("a press of " + std::to_string(seconds) + " s");
    Load(3);
    Frames(2);
    AwaitControls(12);
    const crane_guide::Plan plan = crane_guide::PlanFor(Obj("m1"), Obj("m3"), Obj("grabber"),
                                                        Obj("metal1").Get<BoxShape2D>()->WorldBox().center);
    const float before = RailX();
    if (seconds > 0) {
      Press("left", seconds);
    } else {
      auto& input = world.GetSystem<PointerInput>();
      input.Press(1, Middle("left"));
      input.Release(1, Middle("left"));
      world.Step(kStep);
    }
    EXPECT_GT(std::fabs(RailX() - plan.rail_x), 0.3f) << "let go well short of the place";
    UntilStill(0.1);
    EXPECT_NEAR(RailX(), plan.rail_x, 0.03f) << "from " << before;
  }
}

// A key that would take the crane away from where it should go waits: dimmed, not offered to a
// finger; a press on it moves nothing, a run under way goes on, and the key that leads on wobbles
// with a soft sound. A key held down stays live, even once the crane stands at the place.
TEST_F(CraneControls, APressTheWrongWayMovesNothingAndIsAnswered) {
  Camera camera;
  auto listed = [&] {
    std::string names;
    for (const TouchTarget& t : TouchTargets(world, camera))
      if (t.object->Get<HoldControl>()) names += t.object->Name() + " ";
    return names;
  };
  const buttons& pad = *Obj("controls").Get<buttons>();
  StageEvents events(world);
  Frames(1);
  EXPECT_EQ(listed(), "down left ") << "the sheet lies to the left and below";
  EXPECT_FALSE(LooksLive(Obj("right")));
  EXPECT_FALSE(LooksLive(Obj("up")));
  EXPECT_TRUE(LooksLive(Obj("left")));

  struct Case {
    const char* key;
    const char* what;
  } cases[] = {{"right", "away from the sheet along the rail"}, {"up", "the arm away from it"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const float x = RailX(), z = ArmZ();
    const int answers = pad.Refusals();
    const size_t nudges = events.Times("controls", "play").size();
    auto& finger = world.GetSystem<PointerInput>();
    finger.Press(1, Middle(c.key));
    Frames(2);
    EXPECT_GT(world.GetSystem<kit::TweenRunner>().Count(Obj("left"), kit::TweenKind::ShakeScale), 0) << "the key that leads on wobbles";
    Until(world.Time() + 0.6);
    finger.Release(1, Middle(c.key));
    Frames(10);
    EXPECT_EQ(RailX(), x);
    EXPECT_EQ(ArmZ(), z);
    EXPECT_EQ(pad.Refusals(), answers + 1);
    EXPECT_EQ(events.Times("controls", "play").size(), nudges + 1) << "the soft sound";
  }
  // A run on the way to the sheet goes on through a stray press.
  const crane_guide::Plan plan = crane_guide::PlanFor(Obj("m1"), Obj("m3"), Obj("grabber"),
                                                      Obj("metal1").Get<BoxShape2D>()->WorldBox().center);
  Press("left", kTapDown);
  Press("right", 0.4);
  UntilStill(0.1);
  EXPECT_NEAR(RailX(), plan.rail_x, 0.03f);
  // At the place both rail keys wait; held, the key stays live while it stands there.
  Frames(1);
  EXPECT_EQ(listed().find("left"), std::string::npos);
  EXPECT_EQ(listed().find("right"), std::string::npos);
  auto& input = world.GetSystem<PointerInput>();
  Load(3);
  Frames(2);
  AwaitControls(12);
  input.Press(1, Middle("left"));
  const double end = world.Time() + 5;
  float last = RailX() + 1;
  while (world.Time() < end && std::fabs(RailX() - last) > 1e-6f) {
    last = RailX();
    world.Step(kStep);
  }
  world.Step(kStep);
  EXPECT_NE(listed().find("left"), std::string::npos) << "held at the place, it is still live";
  input.Release(1, Middle("left"));
  Frames(2);
  EXPECT_EQ(listed().find("left"), std::string::npos);
}

// When the keys come back after a sheet is placed, they say at once which of them leads on: in
// the first frame they are shown, a player finds the key to the next sheet listed.
TEST_F(CraneControls, TheKeysThatComeBackSayAtOnceWhichLeadsOn) {
  Camera camera;
  Press("left", kTapDown);
  UntilStill(0.5);
  ASSERT_EQ(Obj("metal1").Parent()->Name(), "grabber");
  Press("right", kTapDown);
  const double end = world.Time() + 6;
  while (Obj("left").ActiveInHierarchy() && world.Time() < end) world.Step(kStep);
  ASSERT_FALSE(Obj("left").ActiveInHierarchy()) << "hidden at the drop";
  AwaitControls();
  ASSERT_TRUE(Obj("left").ActiveInHierarchy());
  std::string listed;
  for (const TouchTarget& t : TouchTargets(world, camera))
    if (t.object->Get<HoldControl>()) listed += t.object->Name() + " ";
  EXPECT_EQ(listed, "down left ") << "the second sheet lies to the left and a little lower";
}

// A finger that goes straight from one key to another (in the same moment) hands the crane over:
// the first movement stops where it stands, the second starts.
TEST_F(CraneControls, AFingerGoneStraightToAnotherKeyHandsTheCraneOver) {
  auto& input = world.GetSystem<PointerInput>();
  input.Press(1, Middle("left"));
  Until(world.Time() + 0.5);
  const float x = RailX(), z = ArmZ();
  input.Release(1, Middle("left"));
  input.Press(1, Middle("down"));
  Until(world.Time() + 0.5);
  EXPECT_NEAR(RailX(), x, 1e-4f) << "the rail stopped where the finger left it";
  EXPECT_GT(ArmZ(), z + 5) << "the arm swings down";
  input.Release(1, Middle("down"));
  Frames(1);
}

// The keys reach a little beyond their pictures, so a touch just beside one still counts, and no
// key's touch reaches another's.
TEST_F(CraneControls, AKeyTakesATouchJustBesideItsPicture) {
  Camera camera;
  const TouchTarget* left = nullptr;
  const std::vector<TouchTarget> targets = TouchTargets(world, camera);
  for (const TouchTarget& t : targets)
    if (t.object == &Obj("left")) left = &t;
  ASSERT_NE(left, nullptr) << "listed as drawn";
  const SpriteRenderer& picture = *Obj("left").Get<SpriteRenderer>();
  EXPECT_NEAR(left->box.Width(), picture.WorldBounds().max.x - picture.WorldBounds().min.x, 1e-3f) << "its box is its picture";
  auto& input = world.GetSystem<PointerInput>();
  const float reach = 0.2f;
  for (Vec3 beside : {Vec3{left->box.x0 - reach, left->middle.y, 0}, Vec3{left->middle.x, left->box.y1 + reach, 0}}) {
    BoxShape2D* hit = input.PressTarget(beside);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object().Name(), "left");
  }
  // Half way between two keys lies neither's touch.
  const Vec3 between = (Middle("left") + Middle("right")) * 0.5f;
  BoxShape2D* hit = input.PressTarget(between);
  EXPECT_TRUE(hit == nullptr || !hit->object().Get<HoldControl>()) << hit->object().Name();
}

}  // namespace
}  // namespace pw::testing
