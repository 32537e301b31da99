// Pointer input: hit testing of 2D boxes, the front-most shape, press / drag / release routing,
// the primary pointer, and hold controls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/box_shape.h"
#include "platform/hold_control.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;  // the game's fixed step

// Writes every pointer hook it gets as "<name> <hook> <frame>".
class PointerLog : public Component {
 public:
  PW_COMPONENT(PointerLog)
  static void Bind(ClassBuilder<PointerLog>&) {}
  void OnPointerDown() override { Note("down"); }
  void OnDrag() override { Note("drag"); }
  void OnPointerUp() override { Note("up"); }
  void Note(const char* what) { log->push_back(name + " " + what + " " + std::to_string(world().Frame())); }
  // Borrowed from the fixture and null until set. Note writes through it unchecked, so it must be
  // set before the first pointer hook reaches the component.
  std::vector<std::string>* log = nullptr;
  std::string name;
};

// Receiver for the hold control tests. The strings registered in Bind are the names a HoldControl
// is given for press and release, so renaming one side alone breaks the calls.
class Crane : public Component {
 public:
  PW_COMPONENT(Crane)
  static void Bind(ClassBuilder<Crane>& c) { c.Handler("up_down", &Crane::up_down).Handler("up_up", &Crane::up_up); }
  void up_down() { ++downs; }
  void up_up() { ++ups; }
  int downs = 0, ups = 0;
};

// Collects what the world reports to its listeners, as opposed to the hooks the components
// themselves receive. The tests compare both, since a hook can arrive without a line here: a drag
// step does.
class Trace : public WorldListener {
 public:
  void OnHold(const SceneObject& o, bool down) override { lines.push_back("hold " + o.Name() + (down ? " down" : " up")); }
  void OnDrag(const SceneObject& o, std::string_view state) override {
    // The state comes as a view, so it is copied into the line, which is read long after the call
    // has returned.
    lines.push_back("drag " + o.Name() + " " + std::string(state));
  }
  std::vector<std::string> lines;
};

// Pointer calls made by a test are handed out in the following Step, and PointerLog stamps them
// with that step's frame. A press made before the first step is therefore logged with frame 1, and
// the expected lines double as a check of timing.
class InputTest : public ::testing::Test {
 protected:
  InputTest() {
    world.echo_log = false;
    // The constructor body runs after all members are built, so the listener exists although it is
    // declared after the world.
    world.AddListener(&trace);
  }
  // An object at `at` with a box of `size` and a PointerLog writing to `log`.
  SceneObject& Target(const std::string& name, Vec3 at, Vec3 size = {1, 1, 0}) {
    // The world owns the object. The reference returned stays usable until a test destroys the
    // object.
    SceneObject& o = world.CreateObject(name);
    o.SetLocalPosition(at);
    o.Add<BoxShape2D>().size = size;
    auto& l = o.Add<PointerLog>();
    l.log = &log;
    l.name = name;
    return o;
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) world.Step(kStep);
  }

  // Must stay above the input reference, whose initializer asks this world for its system; members
  // are built in the order they are declared.
  World world;
  PointerInput& input = world.GetSystem<PointerInput>();
  Trace trace;
  std::vector<std::string> log;
};

// --- hit testing -----------------------------------------------------------------------------

struct HitCase {
  const char* what;
  // Angles are in degrees. Scale applies before rotation, and position comes last.
  Vec3 position, euler, scale;
  Vec3 size, offset;
  Vec3 point;
  bool hit;
};

TEST(InputHitTest, BoxFollowsTheObjectsWorldTransform) {
  // Two rows worked out: a 2 x 2 box turned by 45 degrees has its corners on the axes at about
  // 1.41, so (0, 1.4) is in, while (0.9, 0.9) lies 1.27 along a side's normal, beyond the half
  // size of 1. In the row mirrored in y and turned, the offset (0, 1) becomes (0, -1), turns to
  // (1, 0), and the position moves it to (2, 0).
  const HitCase cases[] = {
      {"inside a plain box", {0, 0, 0}, {}, {1, 1, 1}, {1, 1, 0}, {}, {0.49f, -0.49f, 0}, true},
      {"just outside a plain box", {0, 0, 0}, {}, {1, 1, 1}, {1, 1, 0}, {}, {0.51f, 0, 0}, false},
      {"z of the point is ignored", {1, 1, 0}, {}, {1, 1, 1}, {1, 1, 0}, {}, {1, 1, 5}, true},
      {"a z scale of 0 (scripts show objects with (1, 1, 0)) still hits", {}, {}, {1, 1, 0}, {1, 1, 0}, {}, {0.4f, 0.4f, 0}, true},
      {"wide box turned 90 degrees reaches up", {}, {0, 0, 90}, {1, 1, 1}, {4, 1, 0}, {}, {0, 1.9f, 0}, true},
      {"wide box turned 90 degrees no longer reaches sideways", {}, {0, 0, 90}, {1, 1, 1}, {4, 1, 0}, {}, {1.9f, 0, 0}, false},
      {"turned 45 degrees: the corner direction is out", {}, {0, 0, 45}, {1, 1, 1}, {2, 2, 0}, {}, {0.9f, 0.9f, 0}, false},
      {"turned 45 degrees: along the diagonal axis is in", {}, {0, 0, 45}, {1, 1, 1}, {2, 2, 0}, {}, {0, 1.4f, 0}, true},
      {"non-uniform scale stretches x", {}, {}, {3, 0.5f, 1}, {1, 1, 0}, {}, {1.4f, 0, 0}, true},
      {"non-uniform scale squeezes y", {}, {}, {3, 0.5f, 1}, {1, 1, 0}, {}, {0, 0.3f, 0}, false},
      {"a mirrored object puts its offset on the other side", {}, {}, {-1, 1, 1}, {1, 1, 0}, {2, 0, 0}, {-2, 0, 0}, true},
      {"a mirrored object has nothing where the offset was", {}, {}, {-1, 1, 1}, {1, 1, 0}, {2, 0, 0}, {2, 0, 0}, false},
      {"mirrored in y and turned", {1, 0, 0}, {0, 0, 90}, {1, -1, 1}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, true},
      {"a scale of 0 (hidden) hits nothing", {}, {}, {0, 0, 0}, {1, 1, 0}, {}, {0, 0, 0}, false},
  };
  for (const HitCase& c : cases) {
    World world;
    SceneObject& o = world.CreateObject("box");
    o.SetLocalPosition(c.position);
    o.SetLocalEuler(c.euler);
    o.SetLocalScale(c.scale);
    auto& box = o.Add<BoxShape2D>();
    box.size = c.size;
    box.offset = c.offset;
    EXPECT_EQ(box.Contains(c.point), c.hit) << c.what;
  }
}

TEST(InputHitTest, BoxUnderAScaledAndTurnedParent) {
  // The parent's scale also stretches the child's position: (1, 0) becomes (2, 0), turns to (0,
  // 2), and lands at (1, 3) after the parent's own (1, 1). The doubled box then spans x 0 to 2 and
  // y 2 to 4.
  World world;
  SceneObject& parent = world.CreateObject("arm");
  parent.SetLocalPosition({1, 1, 0});
  parent.SetLocalEuler({0, 0, 90});
  parent.SetLocalScale({2, 2, 1});
  SceneObject& child = world.CreateObject("grabber", &parent);
  child.SetLocalPosition({1, 0, 0});  // world (1, 3)
  auto& box = child.Add<BoxShape2D>();
  EXPECT_TRUE(box.Contains({1.9f, 3.9f, 0}));  // the parent's scale doubles the box to 2 x 2
  EXPECT_FALSE(box.Contains({2.1f, 3, 0}));
}

TEST_F(InputTest, FrontMostShapeWinsBySortingOrderThenByLaterObject) {
  SceneObject& back = Target("back", {0, 0, 0}, {4, 4, 0});
  back.Add<SpriteRenderer>().sorting_order = 5;
  SceneObject& plain = Target("plain", {0, 0, 0});  // no sprite: order 0, under "back"
  EXPECT_EQ(&input.HitTest({0, 0, 0})->object(), &back);
  // x 1.5 is past the small box's half width of 0.5 but inside the large one's 2, so this point
  // separates the two by area and not by order.
  EXPECT_EQ(&input.HitTest({1.5f, 0, 0})->object(), &back);

  SceneObject& later = Target("later", {0, 0, 0});
  later.Add<SpriteRenderer>().sorting_order = 5;
  EXPECT_EQ(&input.HitTest({0, 0, 0})->object(), &later) << "equal orders: the object made later is in front";

  later.SetActive(false);
  EXPECT_EQ(&input.HitTest({0, 0, 0})->object(), &back) << "inactive objects are not hit";
  back.Get<BoxShape2D>()->enabled = false;
  EXPECT_EQ(&input.HitTest({0, 0, 0})->object(), &plain) << "disabled shapes are not hit";
  EXPECT_EQ(input.HitTest({3, 3, 0}), nullptr);

  // A press goes to the front-most object only.
  later.SetActive(true);
  // "plain" still lies active under the same point, so a press passed on to lower shapes would add
  // a second line.
  input.Press(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"later down 1"}));
}

// --- press, drag, release --------------------------------------------------------------------

TEST_F(InputTest, DragStepsEveryFrameWhileDownAndReleaseArrivesOffTheObject) {
  Target("tool", {0, 0, 0});
  // The press is only noted here; the down hook runs in the step that follows. The first drag
  // comes one frame later, so frame 1 holds the press alone.
  input.Press(0, {0.2f, 0.1f, 0});
  Frames(1);
  EXPECT_TRUE(input.PointerDown());
  EXPECT_EQ(input.PressedObject()->Name(), "tool");
  Frames(2);  // no movement: still a drag step each frame
  input.Move(0, {3, 3, 0});
  Frames(1);
  EXPECT_NEAR(input.PointerWorld().x, 3, 1e-6);
  // The release goes to the object that took the press, wherever the pointer is by then. Its frame
  // carries the up hook and no further drag step, and the frame after it is silent.
  input.Release(0, {4, 4, 0});  // far off the object
  Frames(2);
  EXPECT_FALSE(input.PointerDown());
  EXPECT_EQ(log, (std::vector<std::string>{"tool down 1", "tool drag 2", "tool drag 3", "tool drag 4", "tool up 5"}));
  // The listener hears the two ends of the drag but not the steps between them.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"drag tool down", "drag tool up"}));
}

TEST_F(InputTest, PressAndReleaseInOneFrameGiveNoDragStep) {
  Target("tool", {0, 0, 0});
  input.Press(0, {0, 0, 0});
  // A move within the frame of the press yields no drag, since drag steps start with the next
  // frame, and by then the pointer is up.
  input.Move(0, {0.3f, 0, 0});
  input.Release(0, {0.3f, 0, 0});
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"tool down 1", "tool up 1"}));
}

TEST_F(InputTest, PressOnEmptySpaceReachesNobodyAndStillHoldsThePointer) {
  Target("tool", {0, 0, 0});
  // The object is picked once, at the press. With x 3 far outside the tool's half width of 0.5
  // nothing is picked, and the later move and release have nobody to go to.
  input.Press(0, {3, 0, 0});
  input.Move(0, {0, 0, 0});  // sliding onto the tool does not press it
  Frames(3);
  input.Release(0, {0, 0, 0});
  Frames(1);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(trace.lines.empty());
}

TEST_F(InputTest, RemovedComponentGetsNoDragOrReleaseButItsNeighboursDo) {
  SceneObject& tool = Target("tool", {0, 0, 0});
  // Two logs on one object show that the press belongs to the object while its hooks go to each
  // component separately.
  auto& second = tool.Add<PointerLog>();
  second.log = &log;
  second.name = "second";
  input.Press(0, {0, 0, 0});
  Frames(1);
  // Taken away between two steps with the finger still down. The other component keeps its drag in
  // frames 2 and 3 and its release in frame 4, so the press itself goes on.
  tool.RemoveComponent(*tool.Get<PointerLog>());  // the first one
  Frames(2);
  input.Release(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"tool down 1", "second down 1", "second drag 2", "second drag 3", "second up 4"}));
}

TEST_F(InputTest, RemovedShapeAndDragComponentEndTheTraceWithoutUp) {
  // What a dragged tool does when it arrives: it removes its drag component and its shape.
  SceneObject& tool = Target("tool", {0, 0, 0});
  input.Press(0, {0, 0, 0});
  Frames(2);
  // The object itself stays alive and active here; only the parts that took the press go. From
  // then on neither the log nor the listener gets a line, not even for the release.
  tool.RemoveComponent(*tool.Get<PointerLog>());
  tool.RemoveComponent(*tool.Get<BoxShape2D>());
  Frames(1);
  input.Release(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"tool down 1", "tool drag 2"}));
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"drag tool down"}));
}

TEST_F(InputTest, ObjectDestroyedWhileDownIsForgotten) {
  SceneObject& tool = Target("tool", {0, 0, 0});
  input.Press(0, {0, 0, 0});
  Frames(1);
  // The tool reference must not be used after this. The log stays valid because its lines hold
  // copies of the name.
  world.Destroy(tool);
  Frames(2);
  input.Release(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"tool down 1"}));
}

TEST_F(InputTest, DeactivatedObjectGetsNoDragOrReleaseEvenWhenActiveAgain) {
  SceneObject& tool = Target("tool", {0, 0, 0});
  input.Press(0, {0, 0, 0});
  Frames(1);
  // Going inactive drops the press for good instead of pausing it: the finger stays down through
  // frames 4 and 5 with the object active again, yet no drag resumes and the release in frame 6
  // finds nothing.
  tool.SetActive(false);
  Frames(2);
  tool.SetActive(true);
  Frames(2);
  input.Release(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"tool down 1"}));
}

TEST_F(InputTest, OtherFingersAreIgnoredWhileTheFirstIsDown) {
  Target("a", {-2, 0, 0});
  Target("b", {2, 0, 0});
  // The ids 3 and 4 show that the primary pointer is whichever went down first, not a fixed id.
  input.Press(3, {-2, 0, 0});
  input.Press(4, {2, 0, 0});  // second finger on b
  Frames(1);
  input.Move(4, {5, 5, 0});
  // Ignored too: letting go of the second finger must not end the press on "a", whose own release
  // arrives in frame 3.
  input.Release(4, {5, 5, 0});
  Frames(1);
  EXPECT_NEAR(input.PointerWorld().x, -2, 1e-6) << "the second finger does not move the pointer";
  EXPECT_TRUE(input.PointerDown());
  input.Release(3, {-2, 0, 0});
  Frames(1);
  // Finger 4 needs a fresh press to become primary; its earlier one was not kept waiting.
  input.Press(4, {2, 0, 0});  // now a finger down is the primary one
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a down 1", "a drag 2", "a up 3", "b down 4"}));
}

// A press control of the test's own, as a game component may be: the input system asks it to
// forget a press cut short and leaves the plain drag lines out because its class says so, not
// because it is one of the engine's known controls.
class Lever : public Component {
 public:
  PW_COMPONENT(Lever)
  static void Bind(ClassBuilder<Lever>& c) { c.TracesOwnPress(); }
  void OnPointerDown() override { ++downs; }
  void OnPointerUp() override { ++ups; }
  // Called in place of OnPointerUp when a press ends without a release, so a control can drop its
  // pressed state without acting on it.
  void CancelPress() override { ++cancels; }
  int downs = 0, ups = 0, cancels = 0;
};

TEST_F(InputTest, AControlOfItsOwnForgetsAPressCutShortAndTracesItsOwnPresses) {
  SceneObject& tool = Target("tool", {0, 0, 0});
  auto& lever = tool.Add<Lever>();
  input.Press(0, {0, 0, 0});
  Frames(2);
  // The cancel is counted once although two inactive frames follow, and the release after
  // reactivation adds neither an up nor another cancel.
  tool.SetActive(false);
  Frames(2);
  tool.SetActive(true);
  input.Release(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(lever.downs, 1);
  EXPECT_EQ(lever.cancels, 1) << "told once, when its object went inactive";
  EXPECT_EQ(lever.ups, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"tool down 1", "tool drag 2"})) << "its neighbour only forgets";
  EXPECT_TRUE(trace.lines.empty()) << "no drag lines for an object with such a control";

  // Released in the usual way, nothing is cancelled.
  input.Press(0, {0, 0, 0});
  // Both calls fall into one step, so down and up arrive together. The cancel count staying at 1
  // shows that an ordinary release takes the other path.
  input.Release(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(lever.ups, 1);
  EXPECT_EQ(lever.cancels, 1);
}

// --- hold controls ---------------------------------------------------------------------------

class HoldControlTest : public InputTest {
 protected:
  // Builds the usual arrangement: pressing "up" calls handlers by name on a different object. That
  // object has no shape, so a press never lands on it directly.
  HoldControlTest() {
    crane_obj.Add<Crane>();
    crane_obj.Add<PointerLog>().log = &log;  // has no such handlers: skipped
    crane_obj.Add<Crane>();
    up.Add<BoxShape2D>();
    auto& h = up.Add<HoldControl>();
    h.target = ObjectRef(crane_obj);
    h.press = "up_down";
    h.release = "up_up";
  }
  // The cast is unchecked and relies on the order in the constructor: Crane at 0, PointerLog at 1,
  // Crane at 2. Adding a component ahead of these would turn it into a wrong cast.
  Crane& CraneAt(int k) { return *static_cast<Crane*>(crane_obj.Components()[k == 0 ? 0 : 2].get()); }

  SceneObject& crane_obj = world.CreateObject("buttons");
  SceneObject& up = world.CreateObject("up");
};

TEST_F(HoldControlTest, PressAndReleaseCallTheNamedHandlersOnEveryComponentThatHasThem) {
  input.Press(0, {0, 0, 0});
  // Holding for ten frames still gives a single call per Crane: the press handler runs on the
  // press and is not repeated.
  Frames(10);
  EXPECT_EQ(CraneAt(0).downs, 1);
  EXPECT_EQ(CraneAt(1).downs, 1);
  EXPECT_EQ(CraneAt(0).ups, 0);
  input.Release(0, {4, 0, 0});  // released off the control: still a release
  Frames(1);
  EXPECT_EQ(CraneAt(0).ups, 1);
  EXPECT_EQ(CraneAt(1).ups, 1);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"hold up down", "hold up up"})) << "no drag lines for a hold control";
}

TEST_F(HoldControlTest, DeactivatedWhilePressedDeliversNoRelease) {
  input.Press(0, {0, 0, 0});
  Frames(2);
  // The listener sees no release line either, so a listener that pairs the two must cope with a
  // hold that just stops.
  up.SetActive(false);
  Frames(2);
  up.SetActive(true);
  Frames(1);
  input.Release(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(CraneAt(0).downs, 1);
  EXPECT_EQ(CraneAt(0).ups, 0);
  EXPECT_FALSE(up.Get<HoldControl>()->Pressed());
  EXPECT_EQ(trace.lines, (std::vector<std::string>{"hold up down"}));

  // The next press works as usual.
  input.Press(0, {0, 0, 0});
  input.Release(0, {0, 0, 0});
  Frames(1);
  // The counts carry on from the first half: two presses, but only the second one was released.
  EXPECT_EQ(CraneAt(0).downs, 2);
  EXPECT_EQ(CraneAt(0).ups, 1);
}

TEST_F(HoldControlTest, WithoutATargetTheControlCallsItsOwnObject) {
  SceneObject& self = world.CreateObject("left");
  // Moved to x 3 to stay clear of the fixture's "up" control at the origin, which would otherwise
  // compete for the press.
  self.SetLocalPosition({3, 0, 0});
  self.Add<BoxShape2D>();
  auto& h = self.Add<HoldControl>();
  h.press = "up_down";
  h.release = "up_up";
  // Added after the control and still called, so the control does not depend on its receiver being
  // there first.
  auto& crane = self.Add<Crane>();
  input.Press(0, {3, 0, 0});
  input.Release(0, {3, 0, 0});
  Frames(1);
  EXPECT_EQ(crane.downs, 1);
  EXPECT_EQ(crane.ups, 1);
  EXPECT_EQ(CraneAt(0).downs, 0);
}

}  // namespace
}  // namespace pw
