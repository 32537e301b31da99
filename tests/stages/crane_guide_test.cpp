// The crane's helper in metal delivery: an arrow over the control that brings the grabber on as
// soon as the finger leaves the controls, the grabber lowered onto the sheet or the drop spot once
// the crane stands over it, a near miss eased the rest of the way, and the crane never hidden
// behind a control.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sprite.h"
#include "stages/metal_delivery.h"
#include "support/stage_fixture.h"

namespace pw::testing {
namespace {

class CraneGuide : public StageFixture {
 protected:
  CraneGuide() : StageFixture(3) {}
  void SetUp() override {
    Frames(2);  // the stage hides its controls as it starts
    while (!Obj("left").ActiveInHierarchy() && world.Time() < 20) world.Step(kStep);
    ASSERT_TRUE(Obj("left").ActiveInHierarchy()) << "the controls came";
  }
  std::string ArrowShown() {
    std::string shown;
    for (const char* arrow : {"ind_up", "ind_down", "ind_left", "ind_right"})
      if (Obj(arrow).LocalScale().x > 0) shown += arrow;
    return shown;
  }
  Vec3 Middle(std::string_view name) { return Obj(name).Get<BoxShape2D>()->WorldBox().center; }
  // Holds a control until `done` says so (or `limit` seconds), then lets go.
  template <class Done>
  void HoldUntil(std::string_view control, Done done, double limit = 5) {
    auto& input = world.GetSystem<PointerInput>();
    input.Press(1, Middle(control));
    const double end = world.Time() + limit;
    while (!done() && world.Time() < end) world.Step(kStep);
    input.Release(1, Middle(control));
    world.Step(kStep);
  }
};

TEST_F(CraneGuide, TheArrowShowsTheWayOnlyWhileNothingIsHeld) {
  Until(world.Time() + 0.5);
  EXPECT_EQ(ArrowShown(), "ind_left") << "the first sheet lies on the truck, to the left";
  auto& input = world.GetSystem<PointerInput>();
  input.Press(1, Middle("left"));
  Frames(2);
  EXPECT_EQ(ArrowShown(), "") << "a held control hides it";
  input.Release(1, Middle("left"));
  Frames(1);
}

TEST_F(CraneGuide, TheArrowShowsTheWayOnAtOnceEvenWhileTheCraneRuns) {
  auto& input = world.GetSystem<PointerInput>();
  input.Press(1, Middle("left"));
  Frames(3);
  input.Release(1, Middle("left"));
  const float x = Obj("m1").LocalPosition().x;
  Until(world.Time() + 0.2);
  EXPECT_LT(Obj("m1").LocalPosition().x, x - 0.1f) << "the crane runs on to the sheet";
  EXPECT_EQ(ArrowShown(), "ind_left");
}

// Over the sheet, or over the drop spot, the crane does the last bit itself: a tap on the way to
// each and nothing else gets every sheet to the conveyor, at a pace near a good hand's.
TEST_F(CraneGuide, StoodOverThePlaceTheGrabberGoesDownOnItself) {
  auto& input = world.GetSystem<PointerInput>();
  auto tap = [&](std::string_view key) {
    input.Press(1, Middle(key));
    Frames(6);
    input.Release(1, Middle(key));
    Frames(1);
  };
  auto await = [&](const std::function<bool()>& done, double limit) {
    const double end = world.Time() + limit;
    while (!done() && world.Time() < end) world.Step(kStep);
    return done();
  };
  const double start = world.Time();
  for (std::string_view sheet : kMetalSheets) {
    SCOPED_TRACE(std::string(sheet));
    ASSERT_TRUE(await([&] { return Obj("left").ActiveInHierarchy(); }, 3));
    tap("left");
    ASSERT_TRUE(await([&] { return Obj(sheet).Parent()->Name() == "grabber"; }, 6)) << "taken without a press on down";
    tap("right");
    ASSERT_TRUE(await([&] { return Obj(sheet).Parent()->Name() == "metal_delivery"; }, 6)) << "dropped without a press on down";
  }
  EXPECT_LT(world.Time() - start, 30) << "the built-in player's hands take about 27 s for the four";
}

TEST_F(CraneGuide, ANearMissIsEasedOntoTheSheet) {
  const float sheet_x = Obj("metal1").Position().x;
  HoldUntil("left", [&] { return Obj("grabber").Position().x < sheet_x + 0.5f; });
  HoldUntil("down", [&] { return Obj("grabber").Position().y < Obj("metal1").Position().y + 0.65f; });
  ASSERT_EQ(Obj("metal1").Parent()->Name(), "truck") << "not picked up by the hands alone";
  Until(world.Time() + 1.5);
  EXPECT_EQ(Obj("metal1").Parent()->Name(), "grabber") << "eased in, the grabber took the sheet";
}

TEST_F(CraneGuide, AControlOverTheCraneLetsItShowThrough) {
  // The pad lies clear of the crane (below); a control put over the crane all the same lets the
  // crane show through, still looking like a key to press, and is whole again once it is away.
  SceneObject& left = Obj("left");
  const Vec3 home = left.LocalPosition();
  left.SetPosition(Obj("m1").Position());
  Frames(3);
  EXPECT_LT(Alpha("left"), 0.9f);
  EXPECT_TRUE(LooksLive(left)) << "a live key never looks faded: alpha " << Alpha("left");
  left.SetLocalPosition(home);
  Frames(3);
  for (const char* key : {"up", "down", "left", "right"}) EXPECT_EQ(Alpha(key), 1) << key;
}

// The pad lies clear of everything the crane sweeps, at every place of its rail and every angle
// of its arm, and of the drop spot; its keys are a thumb wide and half a key apart.
TEST_F(CraneGuide, ThePadNeverCoversTheCraneOrTheDropSpot) {
  constexpr float kRailMin = -3.56f, kRailMax = 2.31f, kArmMin = 56, kArmMax = 138;
  constexpr float kArmHalfWidth = 0.15f, kGrabberRadius = 0.37f;  // the grabber's corners
  constexpr float kArmFrom = -0.15f, kArmTo = 2.05f, kGrabberAt = 1.9f;  // along the arm
  struct Box {
    float x0, y0, x1, y1;
  };
  auto box_of = [&](std::string_view name) {
    const WorldBox2D b = Obj(name).Get<BoxShape2D>()->WorldBox();
    const float ex = std::fabs(b.half_x.x) + std::fabs(b.half_y.x), ey = std::fabs(b.half_x.y) + std::fabs(b.half_y.y);
    return Box{b.center.x - ex, b.center.y - ey, b.center.x + ex, b.center.y + ey};
  };
  auto distance = [](const Box& k, float x, float y) {
    const float gx = std::max({0.0f, k.x0 - x, x - k.x1}), gy = std::max({0.0f, k.y0 - y, y - k.y1});
    return std::sqrt(gx * gx + gy * gy);
  };
  auto overlap = [](const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; };
  std::vector<std::pair<std::string_view, Box>> keys;
  for (std::string_view key : {"up", "down", "left", "right"}) keys.emplace_back(key, box_of(key));
  for (auto& [name, k] : keys) {
    EXPECT_GE(std::min(k.x1 - k.x0, k.y1 - k.y0), 1.067f) << name << " is smaller than a thumb on a 4:3 screen";
    for (auto& [other, o] : keys) {
      if (name >= other) continue;
      const float gx = std::max({0.0f, o.x0 - k.x1, k.x0 - o.x1}), gy = std::max({0.0f, o.y0 - k.y1, k.y0 - o.y1});
      EXPECT_GE(std::sqrt(gx * gx + gy * gy) + 1e-3f, 0.5f * (k.x1 - k.x0)) << name << " and " << other;
    }
    const SpriteRenderer& drop = *Obj("machine_collider").Get<SpriteRenderer>();
    const auto d = drop.WorldBounds();
    EXPECT_FALSE(overlap(k, {d.min.x, d.min.y, d.max.x, d.max.y})) << name << " covers the drop spot";
  }
  SceneObject& m1 = Obj("m1");
  SceneObject& m3 = Obj("m3");
  const Vec3 rest = m1.LocalPosition(), rest_arm = m3.LocalEuler();
  std::string covered;
  for (float x = kRailMin; x <= kRailMax + 1e-4f; x += 0.05f)
    for (float z = kArmMin; z <= kArmMax + 1e-4f; z += 1) {
      m1.SetLocalPosition({x, rest.y, rest.z});
      m3.SetLocalEuler({0, 0, z});
      const auto body = m1.Get<SpriteRenderer>()->WorldBounds();
      const Vec3 pivot = m3.Position(), grab = Obj("grabber").Position();
      for (auto& [name, k] : keys) {
        bool hit = overlap(k, {body.min.x, body.min.y, body.max.x, body.max.y}) ||
                   distance(k, grab.x, grab.y) < kGrabberRadius;
        for (float t = kArmFrom; t <= kArmTo && !hit; t += 0.05f)
          hit = distance(k, pivot.x + (grab.x - pivot.x) * t / kGrabberAt, pivot.y + (grab.y - pivot.y) * t / kGrabberAt) <
                kArmHalfWidth;
        if (hit && covered.find(name) == std::string::npos)
          covered += std::string(name) + " (crane at " + std::to_string(x) + ", arm " + std::to_string(z) + ") ";
      }
    }
  m1.SetLocalPosition(rest);
  m3.SetLocalEuler(rest_arm);
  EXPECT_EQ(covered, "") << "the crane passes under these keys";
}

}  // namespace
}  // namespace pw::testing
