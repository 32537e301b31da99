// The paint gun workshop played on its real scene file through pointer input and the back key
// only: colour taps, presses, drags and releases on the gun. The checks read the layers, the
// buttons and the gun after each step, at a fixed frame step (also other than the game's).

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/components.h"
#include "effects/home_hold.h"
#include "effects/scale_btn_effect.h"
#include "kit/tween.h"
#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "shell/game_manager.h"
#include "shell/scene_table.h"
#include "stages/drag1.h"
#include "stages/paint.h"
#include "support/game_scenes.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;
using testing::kSlack;

constexpr std::array<const char*, 6> kGroup{"yellow", "green", "brown", "skyblue", "purple", "blue"};
constexpr std::array<const char*, 8> kCars{"framecar", "whitecar", "browncar", "yellowcar",
                                           "bluecar",  "greencar", "purplecar", "skybluecar"};

class PaintGun : public ::testing::Test, public testing::WorldFixture {
 protected:
  PaintGun() {
    // A new world's game state: nothing painted, the bare frame is on top.
    testing::UseGameScenes(world, registry_);
    world.scenes().on_load_requested = [this](int index) { loads.push_back(index); };
  }
  void SetUp() override {
    ASSERT_EQ(world.scenes().LoadSceneNow("paint_gun"), "");
    world.Step(kStep);
  }

  SceneObject& Obj(std::string_view name) const {
    for (SceneObject* o : world.objects().AllObjects())
      if (o->Name() == name) return *o;
    throw std::runtime_error("no object " + std::string(name));
  }
  SpriteRenderer& Sprite(std::string_view name) const { return *Obj(name).Get<SpriteRenderer>(); }
  bool Enabled(std::string_view button) const { return Obj(button).Get<TapButton>()->enabled; }
  paint& Paint() const { return *Obj("gun").Get<paint>(); }
  bool Painting() const {
    const paint& p = Paint();
    return p.isyellow || p.isblue || p.ispuprle || p.ispink || p.isred || p.isgreen;
  }
  int Count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : recorder.events) n += e == event;
    return n;
  }
  // Where a finger presses the gun: the middle of its box.
  Vec3 Grip() const { return Obj("gun").Get<BoxShape2D>()->WorldBox().center; }

  // Taps a colour button and waits until the gun is there, pulsing and draggable.
  void Choose(std::string_view button, float dt = kStep) {
    testing::Tap(world, button);
    const double tap = world.Time();
    while (world.Time() < tap + 1 + kSlack) world.Step(dt);
  }

  std::vector<int> loads;

 private:
  ComponentRegistry registry_;
};

TEST_F(PaintGun, AColourTapFliesTheGunInAndHoldsTheOtherColoursBack) {
  EXPECT_NE(world.objects().Find("Canvas"), nullptr) << "the hint at the colours";
  const Vec3 from = Obj("gun").Position();  // where the scene keeps it, out of view
  EXPECT_GT(from.x, Camera::kMaxHalfWidth);
  testing::Tap(world, "purple");
  const double tap = world.Time();
  for (const char* b : kGroup) EXPECT_FALSE(Enabled(b)) << b;
  EXPECT_TRUE(Paint().ispuprle);
  EXPECT_EQ(world.objects().Find("Canvas"), nullptr);
  EXPECT_EQ(Obj("gun").Get<Drag1>(), nullptr) << "not before it has arrived";
  while (world.Time() < tap + 1 + kSlack) world.Step(kStep);
  EXPECT_NEAR(Obj("gun").Position().x, paint::kGunRest.x, 1e-4) << "above its rest";
  EXPECT_NEAR(Obj("gun").Position().y, from.y, 1e-4) << "it flies in sideways only";
  EXPECT_LT(Grip().x + Obj("gun").Get<BoxShape2D>()->size.x / 2, Camera::kDesignHalfWidth) << "wholly in view";
  EXPECT_EQ(world.GetSystem<kit::TweenRunner>().Count(Obj("gun"), kit::TweenKind::Move), 0) << "arrived";
  EXPECT_NE(Obj("gun").Get<Drag1>(), nullptr);
  EXPECT_NE(Obj("gun").Get<ScaleBtnEffect>(), nullptr);
  EXPECT_EQ(world.GetSystem<kit::TweenRunner>().Count(Obj("gun"), kit::TweenKind::Scale), 1) << "it pulses";
}

TEST_F(PaintGun, AColourNeedsTwelveAndAHalfSecondsOfHoldingHoweverTheHoldingIsSplit) {
  struct Case {
    const char* name;
    float dt;
    std::vector<double> holds;  // seconds each press lasts (cut short by the completion)
  } cases[] = {
      {"one long hold", kStep, {14}},
      {"two holds", kStep, {5, 9}},
      {"fourteen short holds", kStep, std::vector<double>(14, 1.0)},
      {"at 30 frames a second", 1.0f / 30, {6, 8}},
      {"at 144 frames a second", 1.0f / 144, {14}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(world.scenes().LoadSceneNow("paint_gun"), "");
    world.Step(c.dt);
    Choose("yellow", c.dt);
    auto& finger = world.GetSystem<PointerInput>();
    double held = 0, done_after = -1;
    float top_at_ten = 2, white_at_ten = 2;
    for (double hold : c.holds) {
      finger.Press(1, Grip());
      for (double t = 0; t < hold - 1e-6 && Painting(); t += c.dt) {
        world.Step(c.dt);  // the press's frame paints too; the release's does not
        held += c.dt;
        if (std::abs(held - 10) < c.dt / 2) top_at_ten = Sprite("framecar").color.a, white_at_ten = Sprite("whitecar").color.a;
        if (!Painting() && done_after < 0) done_after = held;
      }
      finger.Release(1, Grip());
      world.Step(c.dt);
      // Let go, the progress stays.
      if (Painting()) {
        const float kept = Paint().count;
        for (int k = 0; k < 10; ++k) world.Step(c.dt);
        EXPECT_FLOAT_EQ(Paint().count, kept);
      }
    }
    ASSERT_GT(done_after, 0) << "the colour was completed";
    const double done = paint::kDone / paint::kCountPerSecond;  // seconds of holding
    EXPECT_GE(done_after, done - 1e-3);
    EXPECT_LT(done_after, done + c.dt + 1e-3);
    EXPECT_EQ(Paint().count, 0);
    // The old colour fades to white by half the time, the white to the new colour by the end: at
    // 10 s the bicycle is not done yet, and it looks done exactly when the colour is complete.
    ASSERT_GT(10, done / 2);
    EXPECT_NEAR(top_at_ten, 0, 0.01);
    EXPECT_NEAR(white_at_ten, 1 - (10 - done / 2) / (done / 2), 0.02) << "the white is going, at its even pace";
    EXPECT_NEAR(Sprite("framecar").color.a, 0, 1e-6);
    EXPECT_NEAR(Sprite("whitecar").color.a, 0, 0.02);
  }
}

TEST_F(PaintGun, ACompletedColourIsOnTopAndEveryButtonButItsOwnTakesTaps) {
  struct Case {
    const char* button;    // tapped
    const char* layer;     // painted
    const char* disabled;  // the group button left disabled, or none
  } cases[] = {
      {"yellow", "yellowcar", "yellow"}, {"blue", "bluecar", "blue"},     {"purple", "purplecar", "purple"},
      {"green", "greencar", "green"},    {"brown", "browncar", nullptr},  {"skyblue", "skybluecar", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ASSERT_EQ(world.scenes().LoadSceneNow("paint_gun"), "");
    world.Step(kStep);
    recorder.events.clear();
    Choose(c.button);
    auto& finger = world.GetSystem<PointerInput>();
    finger.Press(1, Grip());
    for (int k = 0; k < 800 && Painting(); ++k) world.Step(kStep);
    ASSERT_FALSE(Painting());
    world.Step(kStep);  // removals take effect at the end of the frame
    EXPECT_EQ(Sprite(c.layer).color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(Obj(c.layer).Tag(), "currentcar");
    EXPECT_EQ(Sprite(c.layer).sorting_order, paint::kOrderCurrent);
    EXPECT_EQ(Paint().currentcar.get(), &Obj(c.layer));
    for (const char* car : kCars) {
      if (std::string(car) == c.layer) continue;
      EXPECT_EQ(Obj(car).Tag(), "Untagged") << car;
      EXPECT_EQ(Sprite(car).sorting_order, paint::kOrderUnder) << car;
      EXPECT_LT(Sprite(car).sorting_order, Sprite(c.layer).sorting_order) << car << " lies under the painted one";
    }
    SceneObject& gun = Obj("gun");
    EXPECT_EQ(gun.Position(), paint::kGunRest);
    EXPECT_EQ(gun.LocalScale(), (Vec3{1, 1, 0}));
    EXPECT_EQ(gun.Get<Drag1>(), nullptr);
    EXPECT_EQ(gun.Get<ScaleBtnEffect>(), nullptr);
    EXPECT_EQ(world.GetSystem<kit::TweenRunner>().Count(gun), 0) << "no pulse";
    for (const char* b : kGroup) EXPECT_EQ(Enabled(b), !c.disabled || std::string(b) != c.disabled) << b;
    EXPECT_EQ(Count("sound done play"), 1) << "the colour is celebrated";
    EXPECT_EQ(Count("particles taskparticles play"), 1);
    // Still held after it: nothing more is painted, and the release keeps the gun at its rest.
    for (int k = 0; k < 30; ++k) world.Step(kStep);
    finger.Release(1, Grip());
    world.Step(kStep);
    EXPECT_EQ(gun.Position(), paint::kGunRest);
    EXPECT_EQ(Paint().count, 0);
  }
}

TEST_F(PaintGun, TheGunIsDraggedUpAndDownOnlyAndJumpsBackWhenLetGo) {
  Choose("green");
  SceneObject& gun = Obj("gun");
  const Vec3 rest = gun.Position();
  auto& finger = world.GetSystem<PointerInput>();
  const Vec3 grip = Grip();
  finger.Press(1, grip);
  world.Step(kStep);
  EXPECT_EQ(world.GetSystem<kit::TweenRunner>().PausedCount(gun), 1) << "the pulse stands still";
  EXPECT_EQ(gun.LocalScale(), (Vec3{1, 1, 0}));
  struct Step {
    Vec3 finger;  // relative to the grip
    float y;      // the gun's height relative to its rest
  } path[] = {{{-2.5f, 0.8f, 0}, 0.8f}, {{1, -0.5f, 0}, -0.5f}, {{-4, 1.2f, 0}, 1.2f}};
  for (const Step& s : path) {
    finger.Move(1, grip + s.finger);
    world.Step(kStep);
    EXPECT_NEAR(gun.Position().x, rest.x, 1e-4) << "sideways the gun stays";
    EXPECT_NEAR(gun.Position().y, rest.y + s.y, 1e-4);
  }
  finger.Release(1, grip + Vec3{-4, 1.2f, 0});
  world.Step(kStep);
  EXPECT_NEAR(gun.Position().x, rest.x, 1e-4);
  EXPECT_NEAR(gun.Position().y, rest.y, 1e-4);
  EXPECT_EQ(gun.Position().z, 0);
  EXPECT_EQ(world.GetSystem<kit::TweenRunner>().PausedCount(gun), 0) << "pulsing again";
}

TEST_F(PaintGun, TheWorkshopStartsWithThePaintedColourOnTop) {
  struct Case {
    int cycles;
    const char* top;
    const char* disabled;  // the colour's own button, if the gun has that colour
  } cases[] = {{0, "framecar", nullptr}, {3, "yellowcar", "yellow"}, {7, "skybluecar", "skyblue"}, {1, "whitecar", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE("cycles " + std::to_string(c.cycles));
    GameManager::Instance(world).cycles = c.cycles;
    ASSERT_EQ(world.scenes().LoadSceneNow("paint_gun"), "");
    world.Step(kStep);
    EXPECT_EQ(Paint().currentcar.get(), &Obj(c.top));
    for (const char* car : kCars) {
      const bool top = std::string(car) == c.top;
      EXPECT_EQ(Sprite(car).color.a, top ? 1 : 0) << car;
      EXPECT_EQ(Obj(car).Tag(), top ? "currentcar" : "Untagged") << car;
    }
    EXPECT_EQ(Sprite(c.top).sorting_order, 20);
    for (const char* b : kGroup) EXPECT_EQ(Enabled(b), !c.disabled || std::string(b) != c.disabled) << b;
  }
}

TEST_F(PaintGun, HomeAndTheBackKeyLeadToTheMainMenuWithoutQuitting) {
  testing::Hold(world, "home_hold", world.objects().Find("home_hold")->Get<HomeHold>()->seconds + 0.1);
  EXPECT_EQ(loads, std::vector<int>{1});

  ASSERT_EQ(world.scenes().LoadSceneNow("paint_gun"), "");
  loads.clear();
  world.SetKeyDown("escape", true);
  world.Step(kStep);
  EXPECT_EQ(loads, std::vector<int>{1});
  EXPECT_FALSE(world.QuitRequested());
  EXPECT_EQ(world.scenes().SceneIndex(), 1);
  // Still held in the menu, the same press is no quit.
  for (int k = 0; k < 30; ++k) world.Step(kStep);
  EXPECT_FALSE(world.QuitRequested());
  EXPECT_EQ(loads.size(), 1u) << "one way home";
  // A new press there quits, as everywhere outside the workshop.
  world.SetKeyDown("escape", false);
  world.Step(kStep);
  world.SetKeyDown("escape", true);
  world.Step(kStep);
  EXPECT_TRUE(world.QuitRequested());
}

}  // namespace

// Two colours half over each other mix to grey; the gun's colour only ever mixes with white: while
// the old colour is partly seen the white under it is whole, and while the white is partly seen
// the old colour is gone. The gauge on the gun fills with the same progress.
// The gauge is full only when the palette takes taps again: until then every colour button waits
// and is drawn dimmed, and in the frame the colour is complete the others look live again.
TEST_F(PaintGun, TheNewColourComesThroughWhiteAndTheGaugeFillsWithIt) {
  ASSERT_EQ(world.scenes().LoadSceneNow("paint_gun"), "");
  world.Step(kStep);
  Choose("blue", kStep);
  auto& finger = world.GetSystem<PointerInput>();
  finger.Press(1, Grip());
  for (int frame = 0; Painting() && frame < 60 * 14; ++frame) {
    world.Step(kStep);
    if (!Painting()) break;
    const float top = Sprite("framecar").color.a, white = Sprite("whitecar").color.a;
    if (top > 0.01f && top < 0.99f) {
      EXPECT_NEAR(white, 1, 1e-4) << "at count " << Paint().count;
    }
    if (white > 0.01f && white < 0.99f) {
      EXPECT_NEAR(top, 0, 1e-4) << "at count " << Paint().count;
    }
    const float fill = world.objects().Find("gun_gauge_fill")->LocalScale().x;
    EXPECT_NEAR(fill, Paint().count / paint::kDone, 0.01f);
    EXPECT_LT(fill, 1) << "full while the palette is still held back";
    EXPECT_TRUE(Sprite("gun_gauge").shown);
    for (const char* b : {"yellow", "green", "brown"}) EXPECT_FALSE(LooksLive(Obj(b))) << b << " at count " << Paint().count;
  }
  EXPECT_FALSE(Painting());
  for (const char* b : {"yellow", "green", "brown"}) EXPECT_TRUE(LooksLive(Obj(b))) << b << " once the colour is done";
  EXPECT_FALSE(LooksLive(Obj("blue"))) << "the colour just painted waits";
  finger.Release(1, Grip());
  world.Step(kStep);
  EXPECT_FALSE(Sprite("gun_gauge").shown) << "no gauge once the colour is complete";
}

}  // namespace pw
