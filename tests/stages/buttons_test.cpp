// The crane controls for small hands: a person at the window gets every sheet to the conveyor
// with at most three presses, by taps or by holds; a held control stops the crane where a sheet
// can be picked up or dropped instead of running past; a tap moves the crane a way a child sees.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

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
  // Pressed again, the same control carries on past the place.
  const float at = RailX();
  Press("left", 0.5);
  EXPECT_LT(RailX(), at - 0.2f);
}

TEST_F(CraneControls, ATapMovesTheCraneAWayAChildSees) {
  struct Case {
    const char* key;
    const char* what;
  } cases[] = {{"left", "to the place above the sheet"}, {"right", "a fixed way, nothing lies there"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Load(3);
    Frames(2);
    AwaitControls(12);
    const float before = RailX();
    Press(c.key, kTapDown);
    UntilStill();
    const float moved = std::fabs(RailX() - before);
    // A scene unit is 90 to 120 px on the screen: a tap's way is a good hand's breadth.
    EXPECT_GE(moved, buttons::kTapRail - 0.05f) << c.key;
    // A tap of the same length that holds on the key ends where the finger leaves it.
    Load(3);
    Frames(2);
    AwaitControls(12);
    Press(c.key, buttons::kTapSeconds + 0.1);
    UntilStill();
    const float held = std::fabs(RailX() - before);
    EXPECT_LT(held, 0.6f) << "a short hold moves the crane only while it is held";
  }
}

}  // namespace
}  // namespace pw::testing
