// The looping effects' leg lengths and end points, several effects on one object, and the blink and
// slide effects.

#include <gtest/gtest.h>

#include "effects/arrow_effect.h"
#include "effects/blink_effect.h"
#include "effects/button_effect.h"
#include "effects/down_arrow_effect.h"
#include "effects/left_arrow_effect.h"
#include "effects/play_button_tween.h"
#include "effects/rotate.h"
#include "effects/rotation.h"
#include "effects/scale_btn_effect.h"
#include "effects/slide_effect.h"
#include "kit/tween.h"
#include "platform/sprite.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

class Effects : public ::testing::Test, public testing::WorldFixture {
 protected:
  SceneObject& obj = world.CreateObject("btn");
  kit::TweenRunner& tweens = world.GetSystem<kit::TweenRunner>();
  // A signed angle in (-180, 180] from a read-back in [0, 360).
  static float Signed(float a) { return a > 180 ? a - 360 : a; }
};

TEST_F(Effects, ButtonEffectSwingsBetweenPlusAndMinusFive) {
  obj.Add<ButtonEffect>();
  Frames(1);
  EXPECT_NEAR(Signed(obj.Euler().z), 5, 1.0) << "tipped to +5 first";
  struct Row {
    double t;
    float z;
  } rows[] = {{10.0 / 45, -5}, {20.0 / 45, 5}, {30.0 / 45, -5}};
  for (const Row& r : rows) {
    Until(r.t);  // the frame at or after the leg's end
    EXPECT_NEAR(Signed(obj.Euler().z), r.z, 1.0) << "at " << r.t << " s";
  }
}

TEST_F(Effects, LoopingScaleEffectsTheirLegsAndEnds) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> add;
    double leg;
    Vec3 far_end;  // the scale at the end of the first leg
  } cases[] = {
      {"ArrowEffect", [](SceneObject& o) { o.Add<ArrowEffect>(); }, 0.2, {0.98f, 1, 1}},
      {"PlayButtonTween", [](SceneObject& o) { o.Add<PlayButtonTween>(); }, 0.5, {1.06f, 1.06f, 0}},
      {"ScaleBtnEffect", [](SceneObject& o) { o.Add<ScaleBtnEffect>(); }, 0.5, {1.1f, 1.1f, 1}},
  };
  for (const Case& c : cases) {
    testing::WorldFixture f;
    SceneObject& o = f.world.CreateObject(c.name);
    c.add(o);
    // Added before the first frame, the effect starts and first advances in that frame, so at game
    // time T its tween has run T seconds.
    f.Until(c.leg);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(o.LocalScale()[k], c.far_end[k], 2e-3) << c.name << " axis " << k;
    f.Until(2 * c.leg);
    EXPECT_NEAR(o.LocalScale().x, 1, 2e-3) << c.name << " comes back";
    f.Until(3 * c.leg);
    EXPECT_NEAR(o.LocalScale().x, c.far_end.x, 2e-3) << c.name << " goes on for ever";
  }
}

TEST_F(Effects, ArrowBobsMoveTheirZToZeroWithTheRest) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> add;
    Vec3 far_end;
  } cases[] = {
      {"LeftArrowEffect", [](SceneObject& o) { o.Add<LeftArrowEffect>(); }, {1.2f, 2, 0}},
      {"DownArrowEffect", [](SceneObject& o) { o.Add<DownArrowEffect>(); }, {1, 1.8f, 0}},
  };
  for (const Case& c : cases) {
    testing::WorldFixture f;
    SceneObject& o = f.world.CreateObject(c.name);
    o.SetPosition({1, 2, 0.5f});
    c.add(o);
    f.Until(0.5);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(o.Position()[k], c.far_end[k], 1e-4) << c.name << " axis " << k;
    f.Until(1.0);
    EXPECT_NEAR(o.Position().z, 0.5f, 1e-4) << c.name << " returns to where it began";
  }
}

TEST_F(Effects, ThreeEffectsOfDifferentKindsRunTogetherOnOneObject) {
  obj.Add<ButtonEffect>();
  obj.Add<ArrowEffect>();
  obj.Add<LeftArrowEffect>();
  Frames(2);
  EXPECT_EQ(tweens.Count(obj, kit::TweenKind::Rotate), 1);
  EXPECT_EQ(tweens.Count(obj, kit::TweenKind::Scale), 1);
  EXPECT_EQ(tweens.Count(obj, kit::TweenKind::Move), 1);
  obj.Add<ArrowEffect>();  // the identical tween again: dropped
  obj.Add<ScaleBtnEffect>();  // another scale tween: replaces the arrow's
  Frames(2);
  EXPECT_EQ(tweens.Count(obj, kit::TweenKind::Scale), 1);
  Until(0.5 + 2.0 / 60 + 1e-3);
  EXPECT_GT(obj.LocalScale().x, 1.05f) << "the springing scale is in charge";
}

TEST_F(Effects, RotationTurnsOnceAtTwentyDegreesPerSecond) {
  obj.SetLocalEuler({0, 0, 90});
  obj.Add<Rotation>();
  Frames(1);
  // After the +5 the angle is 95; the end angle is -15000 + 360, so the turn lasts
  // (95 + 15000 - 360) / 20 = 736.75 s, turning backwards at 20 degrees per second.
  Until(100);
  EXPECT_NEAR(obj.Euler().z, WrapDegrees(95 - 20 * 100), 0.5);
  Until(736.75 + 2.0 / 60);
  EXPECT_EQ(tweens.Count(obj), 0) << "the single turn has ended";
  EXPECT_NEAR(obj.Euler().z, WrapDegrees(-15000 + 360), 0.05);
}

TEST_F(Effects, RotateSpinsAboutWorldYAtOneHundredDegreesPerSecond) {
  obj.SetLocalEuler({0, 0, 0});
  auto& spin = obj.Add<Rotate>();
  Until(1.0);
  EXPECT_NEAR(spin.angle.y, 100, 0.01) << "every frame from the one it starts in";
}

TEST_F(Effects, BlinkAlternatesHiddenAndShownUntinted) {
  auto& sprite = obj.Add<SpriteRenderer>();
  sprite.color = {1, 0, 0, 1};
  obj.Add<BlinkEffect>();
  Frames(1);
  EXPECT_EQ(sprite.color, (Color{1, 1, 1, 0}));
  int changes = 0;
  Color last = sprite.color;
  for (int k = 0; k < 600; ++k) {
    Frames(1);
    if (!(sprite.color == last)) ++changes;
    last = sprite.color;
    ASSERT_TRUE(sprite.color == (Color{1, 1, 1, 0}) || sprite.color == (Color{1, 1, 1, 1}));
  }
  // Ten seconds at 0.5 s per phase on average.
  EXPECT_GT(changes, 8);
  EXPECT_LT(changes, 60);
}

TEST_F(Effects, ASlideRaisesTheFlagOnlyWhenItsTurnEndsInTime) {
  struct Case {
    float speed;
    bool flag;
  } cases[] = {{90, true}, {10, false}};  // 45 degrees in 0.5 s, or 4.5 s
  for (const Case& c : cases) {
    testing::WorldFixture f;
    SceneObject& o = f.world.CreateObject("panel");
    auto& slide = o.Add<SlideEffect>();
    EXPECT_TRUE(SlideEffect::isSlideEffectDone(f.world)) << "no slide yet in a new world";
    f.world.scheduler().StartSequence(slide, slide.slideEffect(45, 1.0f, c.speed, "z"), "slideEffect");
    EXPECT_FALSE(SlideEffect::isSlideEffectDone(f.world));
    f.Until(1.6);
    EXPECT_EQ(o.Get<SlideEffect>(), nullptr) << "removed itself after the turn's time";
    f.Until(6);
    EXPECT_EQ(SlideEffect::isSlideEffectDone(f.world), c.flag) << "speed " << c.speed;
    EXPECT_NEAR(o.Euler().z, 45, 0.05) << "the turn runs to its end either way";
  }
}

}  // namespace
}  // namespace pw
