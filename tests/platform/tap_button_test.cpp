// Tap buttons: the press that calls a handler by name, its held look and scale, the post-press
// wait, and the cases that call nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/world.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;  // the game's fixed step

// Drives a TapButton with pointer input, frame by frame, and checks what it calls, reports, shows
// and plays. The fixture puts a button on one object and aims it at a controller object whose
// Press components count their calls, while Taps records the tap and sound events of the world.
// Input is queued on PointerInput and takes effect in the next Step, so tests alternate input and
// Frames. Many expected values depend on the frame count since the press or the release.
class Press : public Component {
 public:
  PW_COMPONENT(Press)
  static void Bind(ClassBuilder<Press>& c) { c.Handler("push", &Press::push).Sequence("next", &Press::next); }
  void push() {
    ++pushes;
    // The count goes up first, so a hook that reads pushes sees its own call included. An empty
    // hook is skipped, since calling an empty std::function throws.
    if (on_push) on_push();
  }
  Task next() {
    ++sequence_starts;
    // Keeps the sequence alive well past the two frames of a tap, so a test can still find it
    // running.
    co_await Wait(1);
  }
  int pushes = 0;
  int sequence_starts = 0;
  std::function<void()> on_push;
};

// Has no handlers. It stands between the two Press components to show that the button passes over
// a component without the handler and still reaches the next one.
class Bystander : public Component {
 public:
  PW_COMPONENT(Bystander)
  static void Bind(ClassBuilder<Bystander>&) {}
};

class Taps : public WorldListener {
 public:
  void OnTap(const SceneObject& o, std::string_view handler, int i) override {
    lines.push_back(o.Name() + " " + std::string(handler) + " " + std::to_string(i));
  }
  void OnSound(const SceneObject& o, bool play) override {
    // Only starts are noted; a call with play false leaves no entry.
    if (play) sounds.push_back(o.Name());
  }
  std::vector<std::string> lines, sounds;
};

class TapButtonTest : public ::testing::Test {
 protected:
  TapButtonTest() {
    world.echo_log = false;
    world.AddListener(&taps);
    first = &controller.Add<Press>();
    controller.Add<Bystander>();
    second = &controller.Add<Press>();
    button_obj.SetLocalScale({2, 2, 0});  // the shape is 2 x 2 around the origin
    button_obj.Add<BoxShape2D>();
    sprite = &button_obj.Add<SpriteRenderer>();
    button = &button_obj.Add<TapButton>();
    button->target = ObjectRef(controller);
    button->handler = "push";
    button->i = 3;
  }
  void Frames(int n) {
    for (int k = 0; k < n; ++k) world.Step(kStep);
  }
  // Takes exactly two frames: the press is seen in the first and the release in the second. The
  // two points may differ, which lets a test release somewhere else.
  void Tap(Vec3 down, Vec3 up) {
    input.Press(0, down);
    Frames(1);
    input.Release(0, up);
    Frames(1);
  }
  int Pushes() const { return first->pushes + second->pushes; }

  // Must stay the first member: the input, controller and button_obj initialisers below all call
  // into it, and members are initialised in the order of declaration.
  World world;
  PointerInput& input = world.GetSystem<PointerInput>();
  Taps taps;
  SceneObject& controller = world.CreateObject("compress");
  SceneObject& button_obj = world.CreateObject("push");
  Press* first = nullptr;
  Press* second = nullptr;
  SpriteRenderer* sprite = nullptr;
  TapButton* button = nullptr;
};

TEST_F(TapButtonTest, ReleasedOverTheButtonCallsEveryComponentThatHasTheHandlerOnce) {
  Tap({0.5f, 0.5f, 0}, {-0.5f, 0.2f, 0});
  EXPECT_EQ(first->pushes, 1);
  EXPECT_EQ(second->pushes, 1);
  EXPECT_EQ(taps.lines, (std::vector<std::string>{"push push 3"}));
  Frames(60);
  EXPECT_EQ(Pushes(), 2) << "one press, one call per component";
}

TEST_F(TapButtonTest, TheHandlerRunsBeforeTheTapIsReported) {
  first->on_push = [&] { EXPECT_TRUE(taps.lines.empty()); };
  Tap({0, 0, 0}, {0, 0, 0});
  // Shows that the report did come, so the empty list seen by the hook was a matter of order.
  EXPECT_EQ(taps.lines.size(), 1u);
}

TEST_F(TapButtonTest, AHandlerThatIsAStepSequenceIsStarted) {
  button->handler = "next";
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(first->sequence_starts, 1);
  EXPECT_TRUE(world.scheduler().IsSequenceRunning(*first, "next"));
  EXPECT_EQ(taps.lines, (std::vector<std::string>{"push next 3"}));
}

TEST_F(TapButtonTest, ReleasedElsewhereCallsNothingAndTheButtonIsFreeAtOnce) {
  input.Press(0, {0, 0, 0});
  Frames(1);
  input.Move(0, {3, 0, 0});
  Frames(2);
  input.Release(0, {3, 0, 0});
  Frames(1);
  EXPECT_EQ(Pushes(), 0);
  EXPECT_TRUE(taps.lines.empty());
  EXPECT_FALSE(button->Held());
  // Follows straight after the failed press, so it would be lost if a release elsewhere also began
  // the post-press wait.
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Pushes(), 2);
}

TEST_F(TapButtonTest, SlidingOffAndBackBeforeTheReleaseStillTaps) {
  input.Press(0, {0, 0, 0});
  Frames(1);
  input.Move(0, {3, 0, 0});
  Frames(3);
  input.Move(0, {0.5f, 0, 0});
  Frames(3);
  // Only where the pointer is at the release counts; the three frames spent off the button do not
  // cancel the press.
  input.Release(0, {0.5f, 0, 0});
  Frames(1);
  EXPECT_EQ(Pushes(), 2);
}

TEST_F(TapButtonTest, DisabledButtonStartsNoPress) {
  button->enabled = false;
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Pushes(), 0);
  EXPECT_TRUE(taps.lines.empty());
  EXPECT_FALSE(button->Held());
  EXPECT_EQ(button_obj.LocalScale(), (Vec3{2, 2, 0})) << "no growth either";

  // Enabled while the pointer is down on it: that press still does not count.
  input.Press(0, {0, 0, 0});
  Frames(1);
  button->enabled = true;
  input.Release(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(Pushes(), 0);
}

TEST_F(TapButtonTest, ASecondPressDuringThePostPressWaitIsIgnored) {
  Tap({0, 0, 0}, {0, 0, 0});  // released in frame 2; the wait of 0.3 s ends in frame 20
  EXPECT_TRUE(button->Held());
  Frames(16);  // frame 18
  // The press falls in frame 19, still inside the wait, and is refused there. Its release in frame
  // 20, when the wait is over, cannot revive it.
  Tap({0, 0, 0}, {0, 0, 0});  // frames 19 and 20
  EXPECT_EQ(Pushes(), 2);
  EXPECT_FALSE(button->Held());
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Pushes(), 4);
  EXPECT_EQ(taps.lines.size(), 2u);
}

TEST_F(TapButtonTest, AButtonBehindAnotherShapeGetsNoPress) {
  SceneObject& cover = world.CreateObject("panel");
  // Spans -2 to 2 on both axes, so it covers the whole button. It has no TapButton: a shape in
  // front is enough to block the press.
  cover.Add<BoxShape2D>().size = {4, 4, 0};
  cover.Add<SpriteRenderer>().sorting_order = 3;
  sprite->sorting_order = 2;
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Pushes(), 0);
  EXPECT_TRUE(taps.lines.empty());

  sprite->sorting_order = 3;  // equal order: the panel, made later, is still in front
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Pushes(), 0);

  sprite->sorting_order = 4;
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Pushes(), 2);
}

TEST_F(TapButtonTest, AReleaseOverAShapeInFrontOfTheButtonIsNotOverTheButton) {
  SceneObject& badge = world.CreateObject("badge");
  badge.SetLocalPosition({0.8f, 0.8f, 0});
  // Spans 0.6 to 1.0 on both axes, inside the button's corner. The press at the origin misses it,
  // but the release point lies on both shapes.
  badge.Add<BoxShape2D>().size = {0.4f, 0.4f, 0};
  badge.Add<SpriteRenderer>().sorting_order = 1;
  Tap({0, 0, 0}, {0.8f, 0.8f, 0});
  EXPECT_EQ(Pushes(), 0);
}

TEST_F(TapButtonTest, HandlerThatDisablesItsOwnButtonCompletesThePress) {
  first->on_push = [&] { button->enabled = false; };
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Pushes(), 2) << "the other component is still called";
  EXPECT_EQ(taps.lines.size(), 1u);
  // Half a second, longer than the 0.3 s wait, so the next tap is refused because the button is
  // disabled and not because it is still waiting.
  Frames(30);
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Pushes(), 2);
}

TEST_F(TapButtonTest, WithoutATargetNothingIsCalledOrReported) {
  button->target = {};
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Pushes(), 0);
  EXPECT_TRUE(taps.lines.empty());
}

// --- scale and press feedback ----------------------------------------------------------------

TEST_F(TapButtonTest, GrowsWhileHeldAndReturnsToItsExactScaleAtTheRelease) {
  input.Press(0, {0, 0, 0});
  Frames(1);
  EXPECT_NEAR(button_obj.LocalScale().x, 2 * (1 + 0.1f / 3), 1e-5) << "a third of the way after one of three frames";
  // Six frames held in all, twice what the growth needs: the scale stops at 1.1 times the start
  // and does not go on growing.
  Frames(5);
  EXPECT_NEAR(button_obj.LocalScale().x, 2.2f, 1e-5);
  EXPECT_NEAR(button_obj.LocalScale().y, 2.2f, 1e-5);
  EXPECT_EQ(button_obj.LocalScale().z, 0) << "a z scale of 0 stays 0";

  input.Move(0, {5, 0, 0});  // off the button: back to normal, at the same pace
  Frames(1);
  EXPECT_NEAR(button_obj.LocalScale().x, 2 * (1 + 0.2f / 3), 1e-5);
  Frames(3);
  EXPECT_EQ(button_obj.LocalScale(), (Vec3{2, 2, 0}));

  input.Move(0, {0, 0, 0});
  Frames(4);
  EXPECT_NEAR(button_obj.LocalScale().x, 2.2f, 1e-5);
  input.Release(0, {0, 0, 0});
  // A release does not shrink step by step as sliding off does: the full scale is back within one
  // frame.
  Frames(1);
  EXPECT_EQ(button_obj.LocalScale(), (Vec3{2, 2, 0})) << "exactly the scale it had";
  Frames(30);
  EXPECT_EQ(button_obj.LocalScale(), (Vec3{2, 2, 0}));
}

TEST_F(TapButtonTest, ScaleSetByAScriptDuringThePressGivesWayToTheScaleAtThePressStart) {
  input.Press(0, {0, 0, 0});
  Frames(2);
  // The button keeps the scale it had when the press began and writes that back, so a value set in
  // between is lost.
  button_obj.SetLocalScale({5, 5, 5});
  input.Release(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(button_obj.LocalScale(), (Vec3{2, 2, 0}));
}

TEST_F(TapButtonTest, AHandlerThatHidesTheButtonByScaleIsNotUndone) {
  first->on_push = [&] { button_obj.SetLocalScale({0, 0, 0}); };
  Tap({0, 0, 0}, {0, 0, 0});
  // Runs past the end of the wait, to show that no later step writes the old scale over the
  // handler's.
  Frames(30);
  EXPECT_EQ(button_obj.LocalScale(), (Vec3{0, 0, 0}));
}

TEST_F(TapButtonTest, DeactivatedMidPressCallsNothingAndRestoresItsScale) {
  input.Press(0, {0, 0, 0});
  Frames(4);
  button_obj.SetActive(false);
  Frames(1);
  EXPECT_EQ(button_obj.LocalScale(), (Vec3{2, 2, 0}));
  button_obj.SetActive(true);
  // The pointer has been down all along, but deactivation ended the press, so this release belongs
  // to none.
  input.Release(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(Pushes(), 0);
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Pushes(), 2) << "the button takes the next press";
}

TEST_F(TapButtonTest, DeactivatedDuringThePostPressWaitTakesPressesWhenBack) {
  Tap({0, 0, 0}, {0, 0, 0});
  button_obj.SetActive(false);
  Frames(60);
  button_obj.SetActive(true);
  // Checked before any further frame: the wait must not be left over from the time the object was
  // inactive.
  EXPECT_FALSE(button->Held());
  Tap({0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(Pushes(), 4);
}

TEST_F(TapButtonTest, SpritesAndSoundsFollowThePress) {
  button->down_sprite = "push_down";
  button->up_sprite = "push_up";
  button->pressed_sprite = "push_pressed";
  button->down_sound = "click_s";
  button->pressed_sound = "missing_s";  // not in the scene: skipped
  // The button finds its sounds by object name, and Taps notes that same name when one starts.
  world.CreateObject("click_s").Add<SoundSource>();
  sprite->image = "push_up";

  input.Press(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(sprite->image, "push_down");
  EXPECT_EQ(taps.sounds, (std::vector<std::string>{"click_s"}));
  input.Move(0, {4, 0, 0});
  // Sliding off swaps the sprite in one frame, unlike the scale, which takes three.
  Frames(1);
  EXPECT_EQ(sprite->image, "push_up");
  input.Move(0, {0, 0, 0});
  Frames(1);
  EXPECT_EQ(sprite->image, "push_down");
  EXPECT_EQ(taps.sounds, (std::vector<std::string>{"click_s", "click_s"})) << "again each time it is held";
  input.Release(0, {0, 0, 0});
  Frames(1);  // frame 4
  EXPECT_EQ(sprite->image, "push_pressed");
  EXPECT_EQ(Pushes(), 2);
  Frames(17);  // frame 21: 0.283 s after the release
  EXPECT_EQ(sprite->image, "push_pressed");
  Frames(1);  // frame 22: 0.3 s after it
  EXPECT_EQ(sprite->image, "push_up");
}

}  // namespace
}  // namespace pw
