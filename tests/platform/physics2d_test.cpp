// Trigger entries between 2D boxes: once per overlap that begins, following the objects' world
// transforms, and none from disabled, inactive, removed or solid-only pairs.

#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/box_shape.h"
#include "platform/physics2d.h"
#include "platform/world.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;  // the game's fixed step

// Writes "<its object> enters <other> <frame>" for every trigger entry it hears of.
class EntryLog : public Component {
 public:
  PW_COMPONENT(EntryLog)
  static void Bind(ClassBuilder<EntryLog>&) {}
  void OnTriggerEnter2D(SceneObject& other) override {
    log->push_back(object().Name() + " enters " + other.Name() + " " + std::to_string(world().Frame()));
    if (on_enter) on_enter(other);
  }
  std::vector<std::string>* log = nullptr;
  std::function<void(SceneObject&)> on_enter;
};

class TriggerTest : public ::testing::Test {
 protected:
  TriggerTest() { world.echo_log = false; }
  SceneObject& Box(const std::string& name, Vec3 at, bool trigger, Vec3 size = {1, 1, 0}, SceneObject* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent);
    o.SetLocalPosition(at);
    auto& shape = o.Add<BoxShape2D>();
    shape.size = size;
    shape.trigger = trigger;
    o.Add<EntryLog>().log = &log;
    return o;
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) world.Step(kStep);
  }
  // The log so far, in a fixed order (the two halves of one entry come in either order).
  std::vector<std::string> Sorted() {
    std::vector<std::string> s = log;
    std::sort(s.begin(), s.end());
    return s;
  }
  TriggerSystem& System() { return world.GetSystem<TriggerSystem>(); }

  World world;
  std::vector<std::string> log;
};

TEST_F(TriggerTest, MovingTriggerReachingABoxEntersOnceNotEveryFrame) {
  SceneObject& arm = world.CreateObject("m3");
  Box("grabber", {0, -1, 0}, true, {1, 1, 0}, &arm);  // moves with its parent
  SceneObject& sheet = Box("metal1", {0, -1, 0}, false);
  sheet.Add<EntryLog>().log = &log;  // every component of the object hears it

  for (int k = 0; k <= 12; ++k) {  // the arm from x -3 to 0.6 in steps of 0.3: overlap from -0.9 on
    arm.SetLocalPosition({-3 + 0.3f * k, 0, 0});
    world.Step(kStep);
  }
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"grabber enters metal1 8", "metal1 enters grabber 8",
                                                 "metal1 enters grabber 8"}));

  // Apart and together again: a second entry.
  log.clear();
  arm.SetLocalPosition({3, 0, 0});
  Frames(2);
  arm.SetLocalPosition({0, 0, 0});
  Frames(3);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(TriggerTest, TwoTriggersEnterEachOtherAndTwoSolidBoxesNever) {
  Box("a", {0, 0, 0}, true);
  Box("b", {0.5f, 0, 0}, true);
  Box("c", {5, 0, 0}, false);
  Box("d", {5.5f, 0, 0}, false);
  Frames(3);
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"a enters b 1", "b enters a 1"}));
}

TEST_F(TriggerTest, DisabledOrInactiveShapesGiveNoEntryUntilTheyAreBack) {
  SceneObject& zone = Box("machine_collider", {0, 0, 0}, true);
  Box("metal2", {0, 0, 0}, false).Get<BoxShape2D>()->enabled = false;
  SceneObject& sheet = *world.objects().Find("metal2");
  zone.SetActive(false);
  Frames(5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(System().BodyCount(), 0u);

  zone.SetActive(true);  // the sheet's box is still disabled
  Frames(5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(System().BodyCount(), 1u);

  sheet.Get<BoxShape2D>()->enabled = true;  // enabled where it overlaps: that is an entry
  Frames(3);
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"machine_collider enters metal2 11", "metal2 enters machine_collider 11"}));

  log.clear();
  zone.SetActive(false);
  Frames(2);
  zone.SetActive(true);
  Frames(2);
  EXPECT_EQ(log.size(), 2u) << "an object active again where it overlaps enters again";
}

TEST_F(TriggerTest, RemovedShapesLeaveThePhysicsWorld) {
  SceneObject& a = Box("a", {0, 0, 0}, true);
  SceneObject& b = Box("b", {3, 0, 0}, false);
  Frames(1);
  EXPECT_EQ(System().BodyCount(), 2u);
  a.RemoveComponent(*a.Get<BoxShape2D>());
  Frames(1);
  EXPECT_EQ(System().BodyCount(), 1u);
  b.SetLocalPosition({0, 0, 0});  // where the removed trigger was
  world.Destroy(b);
  Frames(2);
  EXPECT_EQ(System().BodyCount(), 0u);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, TurningTheTriggerSweepsItsLongSideOntoABox) {
  SceneObject& bar = Box("bar", {0, 0, 0}, true, {4, 0.2f, 0});
  Box("sheet", {0, 1.5f, 0}, false);
  Frames(2);
  EXPECT_TRUE(log.empty());
  bar.SetLocalEuler({0, 0, 45});  // passes (1, 1), 0.35 from the sheet's corner (0.5, 1)
  Frames(1);
  EXPECT_TRUE(log.empty());
  bar.SetLocalEuler({0, 0, 90});  // upright: reaches y 2 through the sheet
  Frames(1);
  EXPECT_EQ(log.size(), 2u);
  bar.SetLocalEuler({0, 0, 100});  // still overlapping
  Frames(2);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(TriggerTest, ScaleHidesGrowsAndMirrorsTheTrigger) {
  SceneObject& zone = Box("zone", {0, 0, 0}, true);
  zone.Get<BoxShape2D>()->offset = {2, 0, 0};
  zone.SetLocalScale({0, 0, 0});  // hidden: no area, no entry
  Box("right", {2, 0, 0}, false, {0.5f, 0.5f, 0});
  Box("left", {-2, 0, 0}, false, {0.5f, 0.5f, 0});
  Frames(3);
  EXPECT_TRUE(log.empty());

  // Growing back to full size over many frames is one entry, not one per frame. The box spans
  // x 1.5 s to 2.5 s at scale s and reaches the right box (from x 1.75) at s = 0.7, in frame 17.
  for (int k = 1; k <= 20; ++k) {
    zone.SetLocalScale({0.05f * k, 0.05f * k, 0});
    world.Step(kStep);
  }
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"right enters zone 17", "zone enters right 17"}));

  log.clear();
  zone.SetLocalScale({-1, 1, 0});  // mirrored: the offset box jumps to x -2
  Frames(2);
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"left enters zone 24", "zone enters left 24"}));
}

TEST_F(TriggerTest, EntriesOfOneStepAreAllDeliveredEvenIfAHandlerMovesTheTrigger) {
  SceneObject& grabber = Box("grabber", {5, 0, 0}, true, {2, 1, 0});
  Box("metal1", {-0.5f, 0, 0}, false);
  Box("metal2", {0.5f, 0, 0}, false);
  Frames(1);
  grabber.Get<EntryLog>()->on_enter = [&](SceneObject&) { grabber.SetLocalPosition({9, 9, 0}); };
  grabber.SetLocalPosition({0, 0, 0});
  Frames(3);
  EXPECT_EQ(Sorted(), (std::vector<std::string>{"grabber enters metal1 2", "grabber enters metal2 2",
                                                 "metal1 enters grabber 2", "metal2 enters grabber 2"}));
}

TEST_F(TriggerTest, ABoxOnTheSameObjectDoesNotEnterItsNeighbour) {
  SceneObject& o = Box("two", {0, 0, 0}, true);
  o.Add<BoxShape2D>();
  Frames(2);
  EXPECT_TRUE(log.empty());
}

}  // namespace
TEST_F(TriggerTest, BoxSentOutOfTheWorldTakesPartInNothingUntilItComesBack) {
  SceneObject& far = Box("far", {0, 0, 0}, true);
  Box("sheet", {0, 0, 0}, false);
  Frames(1);
  ASSERT_EQ(System().BodyCount(), 2u);
  const float nan = std::nanf("");
  const struct {
    const char* title;
    Vec3 position, scale;
  } rows[] = {
      {"far away", {1e30f, 0, 0}, {1, 1, 1}},
      {"at infinity", {0, INFINITY, 0}, {1, 1, 1}},
      {"nowhere", {nan, 0, 0}, {1, 1, 1}},
      {"huge", {0, 0, 0}, {1e12f, 1e12f, 1}},
      {"scale not a number", {0, 0, 0}, {nan, 1, 1}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.title);
    far.SetLocalPosition(r.position);
    far.SetLocalScale(r.scale);
    Frames(2);  // Box2D would assert here on numbers it cannot take
    EXPECT_EQ(System().BodyCount(), 1u);
    far.SetLocalPosition({3, 0, 0});
    far.SetLocalScale({1, 1, 1});
    Frames(1);
    EXPECT_EQ(System().BodyCount(), 2u) << "back inside, it has its body again";
  }
}

}  // namespace pw
