// The drag component on its own: the box it brings, following and returning on any object, its
// three notifications, a tool's arrival told to whoever waits for it, and the press position that
// belongs to the world.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/verbs.h"
#include "platform/audio.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/notification.h"
#include "platform/sprite.h"
#include "stages/drag.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

class DragTest : public ::testing::Test, public testing::WorldFixture {
 protected:
  // A crate that is not one of the three tools: no tool steps, no sounds or hints looked up.
  SceneObject& Crate(Vec3 at) {
    SceneObject& o = world.CreateObject("crate");
    o.SetLocalPosition(at);
    o.Add<SpriteRenderer>().size = {1.2f, 0.8f, 0};
    return o;
  }
  PointerInput& Pointer() { return world.GetSystem<PointerInput>(); }
};

TEST_F(DragTest, BringsABoxTheSizeOfItsSpriteOrUsesTheOneThere) {
  SceneObject& crate = Crate({0, 0, 0});
  crate.Add<Drag>();
  ASSERT_NE(crate.Get<BoxShape2D>(), nullptr);
  EXPECT_EQ(crate.Get<BoxShape2D>()->size, (Vec3{1.2f, 0.8f, 0}));

  SceneObject& boxed = world.CreateObject("boxed");
  boxed.Add<BoxShape2D>().size = {2, 2, 0};
  boxed.Add<Drag>();
  int boxes = 0;
  for (auto& c : boxed.Components()) boxes += dynamic_cast<BoxShape2D*>(c.get()) != nullptr;
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(boxed.Get<BoxShape2D>()->size, (Vec3{2, 2, 0}));
}

TEST_F(DragTest, FollowsWithItsGripAndReturnsToThePressAtDepthZero) {
  SceneObject& crate = Crate({1, 1, 0.5f});
  Drag& drag = crate.Add<Drag>();
  std::vector<std::string> heard;
  drag.ActionDownEvent.Add([&] { heard.push_back("down"); });
  auto move = drag.ActionMoveEvent.Add([&] { heard.push_back("move"); });
  drag.ActionUpEvent.Add([&] { heard.push_back("up"); });

  Pointer().Press(2, {1.3f, 0.9f, 0});
  Frames(1);
  EXPECT_NEAR(drag.offset.x, -0.3f, 1e-5);
  EXPECT_NEAR(drag.offset.y, 0.1f, 1e-5);
  EXPECT_NEAR(drag.offset.z, 0.5f, 1e-5) << "all three components";
  Pointer().Move(2, {-2, -1, 0});
  Frames(1);
  EXPECT_NEAR(crate.Position().x, -2.3f, 1e-5);
  EXPECT_NEAR(crate.Position().y, -0.9f, 1e-5);
  drag.ActionMoveEvent.Remove(move);
  Frames(1);  // a drag step without a listener for it
  Pointer().Release(2, {-2, -1, 0});
  Frames(1);
  EXPECT_EQ(crate.Position(), (Vec3{1, 1, 0})) << "back at the press, at world z 0";
  EXPECT_EQ(heard, (std::vector<std::string>{"down", "move", "up"}));
  EXPECT_EQ(Drag::setPosOnUP(world), (Vec3{1, 1, 0}));
}

// Whatever waits for the drill to arrive: counts the arrivals it hears.
class arrival_ear : public Component {
 public:
  PW_COMPONENT(arrival_ear)
  static void Bind(ClassBuilder<arrival_ear>&) {}
  void Start() override { kit::Run(*this, Listen(), "listen"); }
  Task Listen() {
    co_await kit::On(kit::Get<Drag>("drill").arrived);
    ++heard;
  }
  int heard = 0;
};

TEST_F(DragTest, AToolDraggedIntoTheWorkAreaTellsItsArrivalOnceAndNeedsNoStageToDoSo) {
  SceneObject& area = world.CreateObject("rct2");
  area.Add<SpriteRenderer>().size = {2, 2, 0};
  for (const char* hint : {"ind_drill1", "ind_drill2"}) world.CreateObject(hint);
  for (const char* sound : {"pick_s", "drop_s"}) world.CreateObject(sound).Add<SoundSource>();
  SceneObject& drill = world.CreateObject("drill");
  drill.SetLocalPosition({4, 0, 0});
  drill.Add<SpriteRenderer>().size = {1, 1, 0};
  drill.Add<Drag>();
  arrival_ear& ear = world.CreateObject("ear").Add<arrival_ear>();
  Frames(1);

  Pointer().Press(0, {4, 0, 0});
  Frames(1);
  Pointer().Move(0, {1.5f, 0, 0});  // the tool at x 1.5: outside the area, which ends at x 1
  Frames(1);
  EXPECT_EQ(ear.heard, 0);
  Pointer().Move(0, {0.5f, 0, 0});
  Frames(1);
  EXPECT_EQ(ear.heard, 1);
  EXPECT_EQ(drill.Get<Drag>(), nullptr) << "handed over: the drag goes";
  Pointer().Move(0, {0.2f, 0, 0});
  Pointer().Release(0, {0.2f, 0, 0});
  Frames(2);
  EXPECT_EQ(ear.heard, 1);
  EXPECT_FALSE(recorder.Logged("repairing")) << "no stage was looked for";
}

TEST_F(DragTest, ThePressPositionBelongsToItsWorld) {
  SceneObject& crate = Crate({3, 2, 0});
  crate.Add<Drag>();
  Pointer().Press(0, {3, 2, 0});
  Frames(1);
  EXPECT_EQ(Drag::setPosOnUP(world), (Vec3{3, 2, 0}));
  World other;
  other.echo_log = false;
  EXPECT_EQ(Drag::setPosOnUP(other), (Vec3{0, 0, 0})) << "a new world starts afresh";
}

TEST(NotificationTest, ListenersAddedOrRemovedDuringARaiseCountFromTheNextOne) {
  Notification n;
  std::vector<int> calls;
  Notification::Ticket second = 0;
  n.Add([&] {
    calls.push_back(1);
    n.Remove(second);                          // removed before its turn in this raise
    n.Add([&] { calls.push_back(3); });        // heard from the next raise on
  });
  second = n.Add([&] { calls.push_back(2); });
  EXPECT_TRUE(n.HasListeners());
  n.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1}));
  calls.clear();
  n.Raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  n.Remove(12345);  // an unknown ticket does nothing
  EXPECT_TRUE(n.HasListeners());
}

}  // namespace
}  // namespace pw
