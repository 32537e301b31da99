// Metal delivery played on the real scene file, the way a child plays it: pointer presses on the
// crane controls and the `next` button, nothing else. The checks read the timeline (sounds, holds,
// the scene load request) and object states at game times.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/components.h"
#include "platform/audio.h"
#include "kit/tween.h"
#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "shell/scene_table.h"
#include "stages/buttons.h"
#include "stages/collision_script.h"
#include "stages/metal_delivery.h"
#include "support/game_scenes.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kFrame;
constexpr double kControlsAt = 9.7;  // the end of the intro
// The crane's travel as its controls drive it: the machine's rail, the arm's swing, and the
// seconds the machine takes for the whole rail.
constexpr float kRailLeft = crane_controls::kLeft.target, kRailRight = crane_controls::kRight.target;
constexpr float kArmUp = crane_controls::kUp.target, kArmDown = crane_controls::kDown.target;
constexpr float kRailTime = crane_controls::kLeft.time;

// Times are compared to the frame: a wait ends in the first frame at or after its time, and the
// scene's start hook runs in the first frame.
using testing::kSlack;

// One change of a watched state, at a game time.
struct Change {
  double t;
  std::string key, value;
};

// The scene loaded through a world with the app's registry and the game's scene table. A scene
// load request is written down (and ends the run, so the stage stays there to be looked at).
class Stage : public testing::WorldFixture {
 public:
  explicit Stage(int scene) {
    testing::UseGameScenes(world, registry_);
    world.scenes().on_load_requested = [this](int index) {
      loads.push_back({world.Time(), "load", std::to_string(index)});
      world.Quit(0);
    };
    refusal = world.scenes().LoadSceneNow(std::to_string(scene));
  }

  // Objects the script switches off are not found by name, so look among all objects.
  SceneObject& Any(std::string_view name) const {
    for (SceneObject* o : world.objects().AllObjects())
      if (o->Name() == name) return *o;
    throw std::runtime_error("no object " + std::string(name));
  }

  // Watched states are sampled after every frame; each change is kept with its time.
  void Watch(std::string key, std::function<std::string()> value) { watches_.push_back({std::move(key), std::move(value), {}}); }
  void Step() {
    world.Step(testing::kStep);
    for (auto& w : watches_) {
      std::string v = w.read();
      if (v != w.last) changes.push_back({world.Time(), w.key, v});
      w.last = v;
    }
  }
  void Until(double t) {
    while (world.Time() + 1e-6 < t) Step();
  }
  // The first time at or after `after` that `key` became `value`; -1 if it never did.
  double When(std::string_view key, std::string_view value, double after = 0) const {
    for (const Change& c : changes)
      if (c.t + 1e-9 >= after && c.key == key && c.value == value) return c.t;
    return -1;
  }

  // A finger on the object's centre.
  void Press(std::string_view name) { world.GetSystem<PointerInput>().Press(1, Any(name).Position()); }
  void Release(std::string_view name) { world.GetSystem<PointerInput>().Release(1, Any(name).Position()); }
  void Tap(std::string_view name) {
    Press(name);
    Step();
    Release(name);
    Step();
  }
  // Holds the control until `done` or `timeout` seconds have passed; true if done.
  bool HoldUntil(std::string_view control, const std::function<bool()>& done, double timeout = 8) {
    const double end = world.Time() + timeout;
    Press(control);
    Step();
    while (!done() && world.Time() < end) Step();
    Release(control);
    Step();
    return done();
  }
  // The same, ending as well when the crane has stood still under the finger for a moment (it
  // stopped at a place, or the key leads nowhere).
  bool HoldToPlace(std::string_view control, const std::function<bool()>& done) {
    float x = Any("m1").LocalPosition().x, z = Any("m3").LocalEuler().z;
    int still = 0;
    return HoldUntil(control, [&] {
      const float nx = Any("m1").LocalPosition().x, nz = Any("m3").LocalEuler().z;
      still = (nx == x && nz == z) ? still + 1 : 0;
      x = nx;
      z = nz;
      return done() || still >= 6;
    });
  }

  std::string refusal;
  std::vector<Change> changes;
  std::vector<Change> loads;

 private:
  struct Watched {
    std::string key;
    std::function<std::string()> read;
    std::string last;
  };
  ComponentRegistry registry_;
  std::vector<Watched> watches_;
};

// Sounds, holds and particles with their times.
struct CraneEvents : WorldListener {
  explicit CraneEvents(World& w) : world(w) { w.AddListener(this); }
  ~CraneEvents() override { world.RemoveListener(this); }
  void OnSound(const SceneObject& o, bool play) override { Add(o.Name(), play ? "play" : "stop"); }
  void OnParticles(const SceneObject& o, bool play) override { Add(o.Name(), play ? "play" : "stop"); }
  void OnHold(const SceneObject& o, bool down) override { Add("hold " + o.Name(), down ? "down" : "up"); }
  void Add(std::string what, std::string state) { list.push_back({world.Time(), std::move(what), std::move(state)}); }
  double When(std::string_view what, std::string_view state, double after = 0) const {
    for (const Change& c : list)
      if (c.t + 1e-9 >= after && c.key == what && c.value == state) return c.t;
    return -1;
  }
  int Count(std::string_view what, std::string_view state) const {
    return static_cast<int>(std::count_if(list.begin(), list.end(),
                                          [&](const Change& c) { return c.key == what && c.value == state; }));
  }
  World& world;
  std::vector<Change> list;
};

// Metal delivery with the child's view of it: where the grabber is, which sheet is awaited.
class MetalDelivery : public ::testing::Test, public Stage {
 protected:
  MetalDelivery() : Stage(3) {
    Watch("controls", [this] { return Any("up").ActiveSelf() ? "on" : "off"; });
    Watch("ind1", [this] { return Any("ind1").LocalScale().x > 0 ? "shown" : "hidden"; });
    Watch("ind2", [this] { return Any("ind2").LocalScale().x > 0 ? "shown" : "hidden"; });
    Watch("zone", [this] { return Any("machine_collider").ActiveSelf() ? "on" : "off"; });
    Watch("next", [this] { return Any("next").Get<TapButton>()->enabled ? "enabled" : "disabled"; });
    for (std::string_view sheet : kMetalSheets)
      Watch(std::string(sheet), [this, sheet] {
        SceneObject* p = Any(sheet).Parent();
        return p ? p->Name() : "";
      });
  }

  SceneObject& Grabber() { return Any("grabber"); }
  float ArmAngle() { return Any("m3").LocalEuler().z; }
  float MachineX() { return Any("m1").LocalPosition().x; }
  bool Carried(std::string_view sheet) { return Any(sheet).Parent() == &Grabber(); }
  bool Delivered(std::string_view sheet) { return Any(sheet).Parent()->Name() == "metal_delivery"; }

  // The child's way to the next sheet: over the truck, down onto the sheet. (The arm never has to
  // go up for it: that way leads away from every sheet, and the key waits.)
  bool PickUp(std::string_view sheet) {
    const float x = Any(sheet).Position().x;
    if (Grabber().Position().x > x)
      HoldToPlace("left", [&] { return Carried(sheet) || Grabber().Position().x <= x; });
    if (!Carried(sheet)) HoldToPlace("down", [&] { return Carried(sheet); });
    if (!Carried(sheet)) Until(world.Time() + 2);  // the crane's helper lowers it the rest of the way
    return Carried(sheet);
  }
  // Then to the drop zone above the conveyor: right until it drops, lower if it must.
  bool Drop(std::string_view sheet) {
    HoldToPlace("right", [&] { return Delivered(sheet) || MachineX() >= kRailRight - 0.01f; });
    if (!Delivered(sheet)) HoldToPlace("down", [&] { return Delivered(sheet); });
    if (!Delivered(sheet)) Until(world.Time() + 2);
    return Delivered(sheet);
  }
  // Steps until the crane controls are back (or `next` is enabled after the last sheet).
  void WaitForTurn() {
    const double end = world.Time() + 3;
    while (!Any("up").ActiveSelf() && !Any("next").Get<TapButton>()->enabled && world.Time() < end) Step();
  }
};

TEST_F(MetalDelivery, PlayedStraightThroughFollowsItsTimeline) {
  ASSERT_EQ(refusal, "");
  CraneEvents ev(world);
  Until(kControlsAt + 0.1);

  // The intro.
  EXPECT_NEAR(ev.When("truck_s", "play"), 0.1, kSlack);
  EXPECT_NEAR(ev.When("truck_s", "stop"), 4.1, kSlack);
  EXPECT_NEAR(ev.When("coment_s", "play"), 5.3, kSlack);
  EXPECT_NEAR(ev.When("coment_s", "play", 6), 9.3, kSlack);
  EXPECT_NEAR(When("controls", "off"), 0, kSlack) << "hidden from the first frame";
  EXPECT_NEAR(When("controls", "on"), kControlsAt, kSlack);
  EXPECT_NEAR(When("ind1", "shown"), kControlsAt, kSlack);
  // The truck is parked in view and the machine stands still within its rail.
  EXPECT_EQ(world.GetSystem<kit::TweenRunner>().Count(Any("truck"), kit::TweenKind::Move), 0) << "parked";
  EXPECT_LT(std::fabs(Any("truck").Position().x), Camera::kDesignHalfWidth);
  EXPECT_EQ(world.GetSystem<kit::TweenRunner>().Count(Any("m1"), kit::TweenKind::Move), 0);
  EXPECT_GT(MachineX(), crane_controls::kLeft.target);
  EXPECT_LT(MachineX(), crane_controls::kRight.target);
  EXPECT_EQ(Any("coment").LocalScale().x, 0) << "the bubble is gone";
  EXPECT_EQ(ev.Count("pick_s", "play"), 0);

  // The four sheets, each picked up and dropped by holding the controls.
  // Seconds from each drop until the controls (or `next`) come back.
  const double back[] = {1.1, 0.7, 0.7, 0.7};
  double drop = 0;
  for (int k = 0; k < 4; ++k) {
    const std::string_view sheet = kMetalSheets[k];
    SCOPED_TRACE(std::string(sheet));
    ASSERT_TRUE(PickUp(sheet));
    const double picked = When(std::string(sheet), "grabber");
    EXPECT_NEAR(ev.When("pick_s", "play", picked - kFrame), picked, kFrame);
    EXPECT_EQ(When("ind1", "hidden", picked), picked);
    EXPECT_EQ(When("ind2", "shown", picked), picked);
    EXPECT_EQ(When("zone", "on", picked), picked) << "the drop zone appears with the pick-up";

    ASSERT_TRUE(Drop(sheet));
    drop = When(std::string(sheet), "metal_delivery");
    EXPECT_EQ(When("zone", "off", drop), drop);
    EXPECT_EQ(When("controls", "off", drop), drop) << "hidden at the drop";
    EXPECT_EQ(When("ind2", "hidden", drop), drop);
    if (k < 3) {
      EXPECT_EQ(When("ind1", "shown", drop), drop);
      WaitForTurn();
      EXPECT_NEAR(When("controls", "on", drop) - drop, back[k], kSlack);
      EXPECT_TRUE(Any(kMetalSheets[k + 1]).Get<BoxShape2D>()->enabled) << "the next sheet can be lifted now";
    } else {
      WaitForTurn();
      EXPECT_NEAR(When("next", "enabled", drop) - drop, back[k], kSlack);
      EXPECT_EQ(When("controls", "on", drop), -1) << "the controls stay hidden after the last sheet";
      EXPECT_EQ(Any("ind1").LocalScale().x, 0);
      EXPECT_EQ(Any("ind2").LocalScale().x, 0);
      EXPECT_EQ(Any("next").Get<SpriteRenderer>()->color.a, 1);
    }
    SceneObject& s = Any(sheet);
    const metal_delivery_steps::Placement& place = metal_delivery_steps::kPlacements[k];
    ASSERT_EQ(place.sheet, sheet);
    EXPECT_NEAR(s.LocalPosition().x, place.x, 1e-4);
    EXPECT_NEAR(s.LocalPosition().y, place.y, 1e-4);
    EXPECT_LT(s.Position().x, Camera::kDesignHalfWidth) << "in view";
    if (k > 0) {
      EXPECT_GT(s.Position().x, Any(kMetalSheets[k - 1]).Position().x) << "right of the sheet before";
    }
    EXPECT_NEAR(std::fmod(s.LocalEuler().z + 180, 360.0f) - 180, 0, 1e-3) << "lies flat whatever the arm's angle";
  }
  BoxShape2D* front = world.GetSystem<PointerInput>().HitTest(Any("next").Position());
  ASSERT_NE(front, nullptr);
  EXPECT_EQ(front->object().Name(), "next") << "nothing lies in front of the button";
  EXPECT_EQ(Any("grabber").Get<collision_script>()->count, 5);
  EXPECT_EQ(Any("metal_delivery").Get<metal_delivery>()->Count(), 4);

  // The roll-out.
  Tap("next");
  const double tap = world.Time();  // the frame that delivered the release
  EXPECT_NEAR(ev.When("taskparticles", "play", tap), tap, kFrame);
  EXPECT_NEAR(ev.When("task_s", "play", tap), tap, kFrame);
  EXPECT_NEAR(ev.When("roller_s", "play", tap), tap, kFrame);
  EXPECT_EQ(Any("next").Get<SpriteRenderer>()->color.a, 0);
  EXPECT_FALSE(Any("next").Get<TapButton>()->enabled);
  struct Out {
    std::string_view sheet;
    double at;  // out of view this long after the tap
  } const outs[] = {{"metal4", 2.0}, {"metal3", 2.15}, {"metal2", 2.3}, {"metal1", 2.45}};
  for (const Out& o : outs) {
    Until(tap + o.at - 2 * kFrame);
    EXPECT_EQ(world.GetSystem<kit::TweenRunner>().Count(Any(o.sheet), kit::TweenKind::Move), 1) << o.sheet << " is still on its way";
    Until(tap + o.at + kFrame);
    EXPECT_EQ(world.GetSystem<kit::TweenRunner>().Count(Any(o.sheet), kit::TweenKind::Move), 0) << o.sheet << " has arrived";
    EXPECT_GT(Any(o.sheet).Position().x, Camera::kMaxHalfWidth) << o.sheet << " out of view";
  }
  Until(tap + 2.6);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].value, "4");
  EXPECT_NEAR(loads[0].t - tap, 2.5, kSlack);
  EXPECT_NEAR(ev.When("roller_s", "stop", tap) - tap, 2.5, kSlack);
  for (const std::string& line : recorder.logs)
    EXPECT_EQ(line.find("stops at this step"), std::string::npos) << "the scene lacks what a script names: " << line;
  // The whole stage, played without dawdling.
  RecordProperty("stage_seconds", std::to_string(loads[0].t));
  EXPECT_LT(loads[0].t, 60);
}

TEST_F(MetalDelivery, NothingMovesBeforeTheControlsAppear) {
  ASSERT_EQ(refusal, "");
  CraneEvents ev(world);
  Until(6);
  const float angle = ArmAngle(), x = MachineX();
  // Where the controls will be: they are hidden, so the finger lands on nothing.
  Press("down");
  Until(kControlsAt - 0.1);
  Release("down");
  Step();
  EXPECT_EQ(ev.Count("hold down", "down"), 0);
  EXPECT_EQ(ArmAngle(), angle);
  EXPECT_EQ(MachineX(), x);
  EXPECT_EQ(ev.Count("pick_s", "play"), 0);
}

TEST_F(MetalDelivery, OnlyTheAwaitedSheetIsPickedUp) {
  ASSERT_EQ(refusal, "");
  Until(kControlsAt + 0.1);
  // Arm all the way down, then sweep left through the whole stack: the grabber touches every
  // sheet, but only metal1 can be lifted.
  HoldUntil("down", [&] { return ArmAngle() >= kArmDown - 0.01f; });
  HoldUntil("left", [&] { return MachineX() <= kRailLeft + 0.01f; });
  EXPECT_TRUE(Carried("metal1"));
  for (std::string_view s : {"metal2", "metal3", "metal4"}) EXPECT_EQ(Any(s).Parent()->Name(), "truck") << s;
  // While metal1 hangs from the magnet, sweep back and forth through the stack again.
  HoldUntil("right", [&] { return MachineX() >= -0.5f; });
  HoldUntil("left", [&] { return MachineX() <= kRailLeft + 0.01f; });
  HoldUntil("right", [&] { return MachineX() >= -0.5f; });
  for (std::string_view s : {"metal2", "metal3", "metal4"}) EXPECT_EQ(Any(s).Parent()->Name(), "truck") << s;
  EXPECT_EQ(Grabber().Get<collision_script>()->count, 2);

  // Delivered, metal1 lies on the conveyor; the grabber touching it again changes nothing, and
  // now metal2 (the top of the stack) is the one that comes.
  ASSERT_TRUE(Drop("metal1"));
  WaitForTurn();
  HoldUntil("down", [&] { return ArmAngle() >= kArmDown - 0.01f; });
  HoldUntil("left", [&] { return MachineX() <= kRailLeft + 0.01f; });
  EXPECT_TRUE(Delivered("metal1"));
  EXPECT_TRUE(Carried("metal2"));
  for (std::string_view s : {"metal3", "metal4"}) EXPECT_EQ(Any(s).Parent()->Name(), "truck") << s;
}

TEST_F(MetalDelivery, AControlHeldAtTheDropGoesOnSilentlyToItsEnd) {
  ASSERT_EQ(refusal, "");
  CraneEvents ev(world);
  Until(kControlsAt + 0.1);
  ASSERT_TRUE(PickUp("metal1"));
  // Keep holding right through the drop, and for a while after.
  Press("right");
  Step();
  const double end = world.Time() + 6;
  while (!Delivered("metal1") && world.Time() < end) Step();
  ASSERT_TRUE(Delivered("metal1"));
  const double drop = world.Time();
  const float x_at_drop = MachineX();
  ASSERT_LT(x_at_drop, kRailRight - 0.01f) << "the drop comes before the end of the rail";
  EXPECT_NEAR(ev.When("machine_left1", "stop", drop), drop, 1e-9) << "the motor sound stops at the drop";
  for (std::string_view s : {"machine_left", "machine_left1", "machine_down", "machine_down1"})
    EXPECT_FALSE(Any(s).Get<SoundSource>()->Playing()) << s;

  Until(drop + 0.5);
  EXPECT_GT(MachineX(), x_at_drop) << "the machine goes on moving";
  Until(drop + kRailTime);
  EXPECT_NEAR(MachineX(), kRailRight, 1e-4) << "to the end of the right control's movement";
  // The finger lifts long after the controls came back: the hidden control heard no release.
  Release("right");
  Step();
  EXPECT_EQ(ev.Count("hold right", "up"), 0);
  EXPECT_EQ(ev.Count("machine_left1", "play"), 1) << "and the sound did not come back";
  // A fresh press of left starts a new movement of the whole time from where the machine stands.
  const double press = world.Time();
  HoldUntil("left", [&] { return world.Time() >= press + 1; });
  EXPECT_NEAR(MachineX(), kRailRight - (kRailRight - kRailLeft) / kRailTime * 1.0f, 0.03f);
}

// A finger that goes straight on from one key to another stops the first movement where it
// stands; pressing the first key again carries on that same movement.
TEST_F(MetalDelivery, PressingTheSameControlAgainCarriesOnTheSameMovement) {
  ASSERT_EQ(refusal, "");
  Until(kControlsAt + 0.1);
  const float start = MachineX();
  const double speed = (start - kRailLeft) / kRailTime;  // the tween from here to the left end
  double held = 0;
  for (int k = 0; k < 3; ++k) {
    Press("left");
    Step();
    Until(world.Time() + 0.3);
    held += 0.3 + kFrame;
    // Straight on to down, in the same moment.
    Release("left");
    Press("down");
    Step();
    Until(world.Time() + 0.2);
    Release("down");
    Step();
    EXPECT_LT(std::fabs(MachineX() - (start - speed * held)), 0.08) << "stopped where the finger left the key";
  }
  EXPECT_NEAR(MachineX(), start - speed * held, 0.08);
}

// The crane's reach, from the scene's own numbers: for every sheet where it waits on the truck
// there is a pose within the travel of m1 and m3 at which the grabber's box overlaps the sheet's
// (and not the drop zone's), and there is one at which it overlaps the drop zone while touching
// none of the sheets still on the truck.
bool Overlap(const WorldBox2D& a, const WorldBox2D& b, float margin) {
  auto unit = [](Vec3 v) { return v * (1.0f / Length(v)); };
  const Vec3 axes[] = {unit(a.half_x), unit(a.half_y), unit(b.half_x), unit(b.half_y)};
  for (Vec3 n : axes) {
    auto along = [&](Vec3 v) { return std::fabs(v.x * n.x + v.y * n.y); };
    const float gap = along(b.center - a.center) - along(a.half_x) - along(a.half_y) - along(b.half_x) - along(b.half_y);
    if (gap > -margin) return false;
  }
  return true;
}

TEST_F(MetalDelivery, GrabberReachesEverySheetAndTheDropZone) {
  ASSERT_EQ(refusal, "");
  Until(kControlsAt + 0.1);  // the truck is parked with the sheets where they wait
  SceneObject& m1 = Any("m1");
  SceneObject& m3 = Any("m3");
  const Vec3 rest = m1.LocalPosition();
  const Vec3 rest_angle = m3.LocalEuler();
  const BoxShape2D& grab = *Grabber().Get<BoxShape2D>();
  const BoxShape2D& zone = *Any("machine_collider").Get<BoxShape2D>();
  auto box = [&](std::string_view name) { return Any(name).Get<BoxShape2D>()->WorldBox(); };
  constexpr float kClear = 0.02f;  // scene units: overlapping by this much, or apart by this much

  // Every pose on a grid over the travel of m1 along its rail and of m3 through its swing.
  auto any_pose = [&](const std::function<bool()>& good) {
    for (float x = kRailLeft; x <= kRailRight + 1e-4f; x += 0.05f)
      for (float z = kArmUp; z <= kArmDown; z += 1) {
        m1.SetLocalPosition({x, rest.y, rest.z});
        m3.SetLocalEuler({0, 0, z});
        if (good()) return true;
      }
    return false;
  };
  for (std::string_view sheet : kMetalSheets)
    EXPECT_TRUE(any_pose([&] {
      return Overlap(grab.WorldBox(), box(sheet), kClear) && !Overlap(grab.WorldBox(), zone.WorldBox(), -kClear);
    })) << "the grabber cannot reach " << sheet;
  EXPECT_TRUE(any_pose([&] {
    if (!Overlap(grab.WorldBox(), zone.WorldBox(), kClear)) return false;
    return std::none_of(kMetalSheets.begin(), kMetalSheets.end(),
                        [&](std::string_view s) { return Overlap(grab.WorldBox(), box(s), -kClear); });
  })) << "the grabber cannot reach the drop zone clear of the sheets";
  // Where the intro leaves the crane, it touches neither a sheet nor the drop zone.
  m1.SetLocalPosition(rest);
  m3.SetLocalEuler(rest_angle);
  EXPECT_FALSE(Overlap(grab.WorldBox(), zone.WorldBox(), -kClear));
  for (std::string_view sheet : kMetalSheets) EXPECT_FALSE(Overlap(grab.WorldBox(), box(sheet), -kClear)) << sheet;
}

}  // namespace
}  // namespace pw
