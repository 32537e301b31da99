// The tween runner, stepped at the game's fixed 1/60 s: timing of passes, loops and ping-pong,
// speeds, space, the rotate rule, the conflict rule, paths, shakes, pause and resume, completion
// handlers and the tweens' lifetime with their objects.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "kit/tween.h"
#include "platform/scene_object.h"
#include "support/world_fixture.h"

namespace pw::kit {
namespace {

using pw::testing::kStep;

// Counts the completion handler `done` and when it came (game seconds).
class listener : public Component {
 public:
  PW_COMPONENT(listener)
  static void Bind(ClassBuilder<listener>& c) { c.Handler("done", &listener::done); }
  void done() {
    times.push_back(world().Time());
    if (then) then();
  }
  std::vector<double> times;
  std::function<void()> then;  // what the handler does besides counting
};

// A component without the handler, to show it is left alone.
class bystander : public Component {
 public:
  PW_COMPONENT(bystander)
  static void Bind(ClassBuilder<bystander>&) {}
};

class TweenFixture : public ::testing::Test, public pw::testing::WorldFixture {
 protected:
  SceneObject& Make(const char* name, Vec3 position = {}) {
    SceneObject& o = world.CreateObject(name);
    o.SetLocalPosition(position);
    return o;
  }
  TweenRunner& runner = world.GetSystem<TweenRunner>();
};

void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << "x";
  EXPECT_NEAR(got.y, want.y, tolerance) << "y";
  EXPECT_NEAR(got.z, want.z, tolerance) << "z";
}

// The first frame time at or after t, as the world counts frames of 1/60 s.
double FrameAtOrAfter(double t) { return std::ceil(t * 60 - 1e-6) / 60; }

// --- life of a tween ---------------------------------------------------------------------

using TweenLifecycle = TweenFixture;

TEST_F(TweenLifecycle, AMoveFollowsItsCurveAndEndsExactlyOnTheTarget) {
  SceneObject& o = Make("truck", {1, 2, 3});
  runner.Move(o, {.x = 11, .time = 1, .ease = Ease::OutBack});
  Frames(30);
  ExpectNear(o.Position(), {1 + 10 * Apply(Ease::OutBack, 0.5f), 2, 3});
  Frames(29);
  EXPECT_EQ(runner.Count(o), 1);
  Frames(1);
  EXPECT_EQ(o.Position(), (Vec3{11, 2, 3}));
  EXPECT_EQ(runner.Count(o), 0);
  EXPECT_EQ(runner.Total(), 0);
}

TEST_F(TweenLifecycle, OnlyTheGivenAxesMoveTheOthersKeepTheirValueAtTheBeginning) {
  SceneObject& o = Make("bar", {0, 1, 2});
  runner.Move(o, {.x = 10, .time = 1, .delay = 0.5f});
  Until(0.25);
  o.SetLocalPosition({4, 3, 5});  // between the start call and the beginning
  Until(0.5);
  ExpectNear(o.Position(), {4, 3, 5});  // still in its delay: untouched
  Until(1.0);
  ExpectNear(o.Position(), {7, 3, 5});  // started from x 4, read when the delay had passed
  o.SetLocalPosition({7, 9, 9});        // overwritten again by the next update
  Frames(1);
  EXPECT_FLOAT_EQ(o.Position().y, 3);
  EXPECT_FLOAT_EQ(o.Position().z, 5);
  Until(1.5);
  EXPECT_EQ(o.Position(), (Vec3{10, 3, 5}));
}

// A script's sequence runs after the tweens of its frame, so its tween first advances a frame
// later; a per-frame hook runs before them, so its tween advances in the same frame.
class mover : public Component {
 public:
  PW_COMPONENT(mover)
  static void Bind(ClassBuilder<mover>& c) { c.Sequence("go", &mover::go); }
  Task go() {
    co_await Wait(0.5f);
    started = world().Time();
    MoveTween(object(), {.x = 6, .time = 1});
  }
  void Update() override {
    if (in_update && !done_update) {
      done_update = true;
      started = world().Time();
      MoveTween(object(), {.x = 6, .time = 1});
    }
  }
  bool in_update = false, done_update = false;
  double started = -1;
};

TEST_F(TweenLifecycle, ATweenFromASequenceFirstAdvancesInTheNextFrame) {
  SceneObject& o = Make("ram");
  auto& m = o.Add<mover>();
  world.scheduler().StartSequence(m, "go");
  Until(0.5);
  ASSERT_NEAR(m.started, 0.5, 1e-6);
  EXPECT_EQ(o.Position().x, 0);
  Frames(1);
  EXPECT_NEAR(o.Position().x, 6 * kStep, 1e-5);
  Until(1.5 - kStep);
  EXPECT_LT(o.Position().x, 6);
  Frames(1);
  EXPECT_EQ(o.Position().x, 6);
}

TEST_F(TweenLifecycle, ATweenFromAFrameHookAdvancesInTheSameFrame) {
  SceneObject& o = Make("ram");
  auto& m = o.Add<mover>();
  Frames(3);
  m.in_update = true;
  Frames(1);
  EXPECT_NEAR(o.Position().x, 6 * kStep, 1e-5);
  Until(m.started + 1 - kStep);
  EXPECT_EQ(o.Position().x, 6);
}

TEST_F(TweenLifecycle, PingPongReachesEachEndEveryHalfPeriodForEver) {
  SceneObject& o = Make("play");
  runner.Scale(o, {.to = Vec3{1.06f, 1.06f, 0}, .time = 0.5f, .loop = Loop::PingPong});
  Frames(30);
  EXPECT_EQ(o.LocalScale(), (Vec3{1.06f, 1.06f, 0}));
  Frames(15);
  ExpectNear(o.LocalScale(), {1.03f, 1.03f, 0.5f});  // half way back
  Frames(15);
  EXPECT_EQ(o.LocalScale(), (Vec3{1, 1, 1}));
  Frames(30);
  EXPECT_EQ(o.LocalScale(), (Vec3{1.06f, 1.06f, 0}));
  Until(100.0);
  EXPECT_EQ(o.LocalScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(runner.Count(o), 1);
}

// A pass ends in the first frame whose summed steps come within 10 microseconds of its duration,
// whatever the step and however short the pass: the rows put that frame just inside and just
// outside the slack, for passes above and below 10 ms (those are tested exactly every frame).
TEST_F(TweenLifecycle, APassEndsInTheFirstFrameWithinTheSlackOfItsEndForAnyStepAndLength) {
  struct Row {
    float step;
    int frames;     // whole steps before the end
    double extra;   // seconds past them
  };
  const Row rows[] = {
      {kStep, 1, 5e-6},    {kStep, 1, 2e-5},    {kStep, 2, 5e-6},    {kStep, 15, 2e-5},   {kStep, 60, 5e-6},
      {kStep, 60, 2e-5},   {kStep, 0, 0},       {kStep, 0, 0.005},   {0.0007f, 14, 5e-6}, {0.0007f, 14, 2e-5},
      {0.0007f, 15, 5e-6}, {0.0007f, 15, 2e-5}, {0.0007f, 2, 5e-6},  {0.0007f, 0, 0.0099}, {0.0007f, 0, 0.0101},
  };
  for (const Row& row : rows) {
    const float duration = static_cast<float>(row.frames * static_cast<double>(row.step) + row.extra);
    SCOPED_TRACE(::testing::Message() << "duration " << duration << " s in steps of " << row.step << " s");
    World w;
    w.echo_log = false;
    auto& tweens = w.GetSystem<TweenRunner>();
    SceneObject& o = w.CreateObject("dot");
    tweens.Move(o, {.x = 1, .time = duration, .local = true});
    double elapsed = 0;
    for (int frame = 1; frame <= 1000; ++frame) {
      w.Step(row.step);
      elapsed += static_cast<double>(row.step);
      const bool ends = elapsed + 1e-5 >= static_cast<double>(duration);
      ASSERT_EQ(tweens.Count(o), ends ? 0 : 1) << "frame " << frame;
      if (ends) {
        EXPECT_EQ(o.LocalPosition().x, 1.0f);
        break;
      }
      EXPECT_LT(o.LocalPosition().x, 1.0f) << "frame " << frame;
    }
  }
}

TEST_F(TweenLifecycle, TheWayBackOfAPingPongIsTheForwardCurvePlayedBackwards) {
  SceneObject& o = Make("arrow");
  runner.Move(o, {.x = 1, .time = 0.5f, .ease = Ease::OutSine, .loop = Loop::PingPong});
  Frames(30 + 9);  // 0.15 s into the way back: the value of the forward curve at 0.35 s
  EXPECT_NEAR(o.Position().x, Apply(Ease::OutSine, 0.7f), 1e-5);
}

TEST_F(TweenLifecycle, ALoopJumpsBackAndWaitsItsDelayAgainBeforeEveryPass) {
  SceneObject& o = Make("sheet");
  auto& l = o.Add<listener>();
  runner.Move(o, {.x = 1, .time = 0.5f, .delay = 0.25f, .loop = Loop::Loop, .on_complete = "done"});
  Until(0.25);
  EXPECT_NEAR(o.Position().x, 0, 1e-6);
  Until(0.5);
  EXPECT_NEAR(o.Position().x, 0.5f, 1e-5);
  Until(0.75);  // end of the first pass: back at the start at once
  EXPECT_EQ(o.Position().x, 0);
  Until(1.0);
  EXPECT_NEAR(o.Position().x, 0, 1e-6);  // its delay again, then the next pass begins
  Until(1.25);
  EXPECT_NEAR(o.Position().x, 0.5f, 1e-5);
  Until(1.5);
  EXPECT_EQ(o.Position().x, 0);
  ASSERT_EQ(l.times.size(), 2u);
  EXPECT_NEAR(l.times[0], 0.75, 1e-5);
  EXPECT_NEAR(l.times[1], 1.5, 1e-5);
}

TEST_F(TweenLifecycle, ALoopingRotationStartsEveryPeriodFromTheFirstPeriodsStart) {
  SceneObject& o = Make("try1");
  o.SetLocalEuler({0, 0, 30});
  runner.Rotate(o, {.z = -1500, .time = 3, .loop = Loop::Loop});
  Until(3.0);
  EXPECT_NEAR(o.Euler().z, 30, 1e-3);
  Until(4.5);  // half way: 30 + (-1140 - 30) / 2 = -555, which reads 165
  EXPECT_NEAR(o.Euler().z, 165, 1e-3);
}

// --- speed instead of duration -----------------------------------------------------------

using TweenSpeed = TweenFixture;

TEST_F(TweenSpeed, ASwingAt45DegreesPerSecondBetween5AndMinus5HasLegsOf10Over45Seconds) {
  SceneObject& o = Make("btn");
  auto& l = o.Add<listener>();
  o.SetLocalEuler({0, 0, 5});
  runner.Rotate(o, {.z = -5, .speed = 45, .loop = Loop::PingPong, .on_complete = "done"});
  Until(1.0);
  ASSERT_EQ(l.times.size(), 4u);
  // Each leg restarts from elapsed 0 in the frame its predecessor ended.
  double end = 0;
  for (int leg = 0; leg < 4; ++leg) {
    end = FrameAtOrAfter(end + 10.0 / 45.0);
    EXPECT_NEAR(l.times[leg], end, 1e-5) << "leg " << leg;
  }
}

TEST_F(TweenSpeed, SpeedGivesTheDurationFromTheStraightLineDistanceAndOverridesTime) {
  SceneObject& o = Make("crane", {1, 1, 0});
  runner.Move(o, {.to = Vec3{4, 5, 0}, .time = 1, .speed = 2});  // 5 units at 2 per second
  Until(2.5 - kStep);
  EXPECT_LT(o.Position().y, 5);
  Frames(1);
  EXPECT_EQ(o.Position(), (Vec3{4, 5, 0}));
}

// --- space -------------------------------------------------------------------------------

using TweenSpace = TweenFixture;

TEST_F(TweenSpace, WorldTweensSetTheWorldValueLocalTweensTheLocalOne) {
  // Under a parent at (10, 0, 0) turned by 30 degrees.
  struct Case {
    const char* what;
    bool local;
    Vec3 want_world_position, want_local_position;
    float want_world_z, want_local_z;
  };
  const Case cases[] = {
      {"world", false, {12, 0, 0}, {1.7320508f, -1, 0}, 90, 60},
      {"local", true, {20.392305f, 6, 0}, {12, 0, 0}, 120, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject& parent = Make("parent", {10, 0, 0});
    parent.SetLocalEuler({0, 0, 30});
    SceneObject& child = world.CreateObject("child", &parent);
    runner.Move(child, {.x = 12, .time = 0.5f, .local = c.local});
    runner.Rotate(child, {.z = 90, .time = 0.5f, .local = c.local});
    Frames(30);
    ExpectNear(child.Position(), c.want_world_position);
    ExpectNear(child.LocalPosition(), c.want_local_position);
    EXPECT_NEAR(child.Euler().z, c.want_world_z, 1e-3);
    EXPECT_NEAR(child.LocalEuler().z, c.want_local_z, 1e-3);
    world.Destroy(parent);
    Frames(1);
  }
}

// --- the rotate rule ---------------------------------------------------------------------

using TweenRotate = TweenFixture;

TEST_F(TweenRotate, TheEndAngleFollowsFromTheCurrentAngleAndTheTarget) {
  struct Case {
    float current, target, turn;  // turn: end angle - current angle
  };
  const Case cases[] = {
      {0, 500, 140},      // 500 - 360
      {0, -1500, -1140},  // -1500 + 360: three and a sixth turns backwards
      {110, -54, -164},   // within half a turn: the target itself
      {306, -54, 0},      // g - c = -360: end at 306, no turn at all
      {350, 10, 20},      // 10 + 360: forwards over 0
      {5, -5, -10},
      {-90, 90, -180},    // -90 reads 270; g - c = -180 is not below -180: the end is 90 itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.current << " -> " << c.target);
    SceneObject& o = Make("wheel");
    o.SetLocalEuler({0, 0, c.current});
    runner.Rotate(o, {.z = c.target, .time = 1, .local = true});
    // Sum the small turns of every frame to see the whole turn, several rounds included.
    float turned = 0, last = o.LocalEuler().z;
    for (int f = 0; f < 60; ++f) {
      world.Step(kStep);
      float d = o.LocalEuler().z - last;
      d -= 360 * std::round(d / 360);
      turned += d;
      last = o.LocalEuler().z;
    }
    EXPECT_NEAR(turned, c.turn, 1e-2);
    EXPECT_NEAR(o.LocalEuler().z, WrapDegrees(c.current + c.turn), 1e-3);  // -1140 reads 300
    EXPECT_EQ(runner.Count(o), 0);
    world.Destroy(o);
    Frames(1);
  }
}

TEST_F(TweenRotate, SpeedCountsTheTurnAfterTheRule) {
  // From 5 to -15000 at 20 degrees per second: the end is -14640, a turn of 14645 degrees.
  SceneObject& o = Make("fan");
  auto& l = o.Add<listener>();
  o.SetLocalEuler({0, 0, 5});
  runner.Rotate(o, {.z = -15000, .speed = 20, .on_complete = "done"});
  Until(732.0);
  EXPECT_TRUE(l.times.empty());
  Until(733.0);
  ASSERT_EQ(l.times.size(), 1u);
  EXPECT_NEAR(l.times[0], FrameAtOrAfter(732.25), 1e-4);
  EXPECT_NEAR(o.Euler().z, 120, 1e-2);  // -14640 reads 120
}

// --- the conflict rule -------------------------------------------------------------------

using TweenConflict = TweenFixture;

TEST_F(TweenConflict, AnIdenticalTweenIsDroppedAndTheRunningOneIsNotRestarted) {
  SceneObject& o = Make("ram");
  runner.Move(o, {.x = 10, .time = 1, .ease = Ease::InBack, .local = true});
  Frames(30);
  runner.Move(o, {.x = 10, .time = 1, .ease = Ease::InBack, .local = true});
  EXPECT_EQ(runner.Count(o), 1);
  Frames(30);
  EXPECT_EQ(o.Position().x, 10);  // ended on the first one's time
  EXPECT_EQ(runner.Count(o), 0);
}

TEST_F(TweenConflict, ADifferentTweenReplacesTheRunningOneFromWhereItStands) {
  SceneObject& o = Make("ram");
  runner.Move(o, {.x = 10, .time = 1});
  Frames(30);
  runner.Move(o, {.x = 0, .time = 1});
  EXPECT_EQ(runner.Count(o), 1);
  Frames(30);
  EXPECT_NEAR(o.Position().x, 2.5f, 1e-4);  // half way from 5 to 0
  Frames(30);
  EXPECT_EQ(o.Position().x, 0);
}

TEST_F(TweenConflict, APausedTweenStaysInChargeOfAnIdenticalOneAndGoesOnWhenResumed) {
  SceneObject& o = Make("drill");
  runner.Rotate(o, {.z = -15, .time = 0.25f, .loop = Loop::PingPong, .local = true});
  Until(0.125);
  runner.Pause(o);
  const float held = o.LocalEuler().z;
  runner.Rotate(o, {.z = -15, .time = 0.25f, .loop = Loop::PingPong, .local = true});
  EXPECT_EQ(runner.Count(o), 1);
  EXPECT_EQ(runner.PausedCount(o), 1);
  Frames(20);
  EXPECT_EQ(o.LocalEuler().z, held);
  runner.Resume(o);
  Frames(7);  // the rest of the first leg
  EXPECT_NEAR(o.LocalEuler().z, 345, 1e-3);
}

TEST_F(TweenConflict, ADelayedTweenReplacesTheRunningOneOnlyWhenItsDelayHasPassed) {
  SceneObject& o = Make("bottle_bar");
  runner.Move(o, {.x = 10, .time = 2});
  runner.Move(o, {.x = -10, .time = 1, .delay = 0.5f});
  EXPECT_EQ(runner.Count(o), 2);
  Until(0.25);
  EXPECT_NEAR(o.Position().x, 1.25f, 1e-4);  // the first one moves alone
  Until(0.5);
  EXPECT_EQ(runner.Count(o), 1);
  Until(1.0);
  EXPECT_NEAR(o.Position().x, 2.5f + (-12.5f) * 0.5f, 1e-4);  // from 2.5, where the first stood
}

TEST_F(TweenConflict, ATweenStillInItsDelayIsSkipped) {
  SceneObject& o = Make("tyr_bar");
  runner.Move(o, {.x = 10, .time = 1, .delay = 1});
  runner.Move(o, {.x = -10, .time = 2});  // runs at once beside the waiting one
  EXPECT_EQ(runner.Count(o), 2);
  Until(1.0 - kStep);
  const float x = -10 * 59 / 120.0f;
  EXPECT_NEAR(o.Position().x, x, 1e-4);
  Frames(1);  // the first begins and takes over from where the second stands
  EXPECT_EQ(runner.Count(o), 1);
  EXPECT_NEAR(o.Position().x, x, 1e-4);
  Until(1.5);
  EXPECT_NEAR(o.Position().x, x + (10 - x) * 0.5f, 1e-4);
}

TEST_F(TweenConflict, TweensOfOtherKindsRunSideBySideAPathCountsAsAMove) {
  SceneObject& o = Make("machine");
  world.scenes().SetPath("road", {{0, 0, 0}, {5, 0, 0}});
  runner.Scale(o, {.x = 2, .time = 1});
  runner.ShakeScale(o, {.time = 1, .amount = {0.1f, 0, 0}});
  runner.Rotate(o, {.z = 90, .time = 1});
  runner.Move(o, {.y = 3, .time = 1});
  EXPECT_EQ(runner.Count(o), 4);
  runner.Path(o, {.time = 1, .path = "road"});
  EXPECT_EQ(runner.Count(o), 4);
  EXPECT_EQ(runner.Count(o, TweenKind::Move), 0);
  EXPECT_EQ(runner.Count(o, TweenKind::Path), 1);
}

TEST(TweenArguments, IdenticalCallsAreEqualAndEveryArgumentMakesADifference) {
  const TweenParams base{.x = 1, .y = 2, .time = 0.75f, .delay = 0.4f, .ease = Ease::OutBack, .local = true, .on_complete = "done"};
  TweenArgs a, b;
  a.Assign(base);
  b.Assign(TweenParams(base));
  EXPECT_TRUE(a == b);

  struct Case {
    const char* what;
    TweenParams p;
  };
  std::vector<Case> cases;
  auto vary = [&](const char* what, auto change) {
    TweenParams q = base;
    change(q);
    cases.push_back({what, q});
  };
  vary("x", [](TweenParams& q) { q.x = 1.5f; });
  vary("no y", [](TweenParams& q) { q.y.reset(); });
  vary("z", [](TweenParams& q) { q.z = 0; });
  vary("to", [](TweenParams& q) { q.to = Vec3{1, 2, 0}; });
  vary("time", [](TweenParams& q) { q.time = 0.5f; });
  vary("speed", [](TweenParams& q) { q.speed = 3; });
  vary("delay", [](TweenParams& q) { q.delay = 0; });
  vary("ease", [](TweenParams& q) { q.ease = Ease::InBack; });
  vary("loop", [](TweenParams& q) { q.loop = Loop::PingPong; });
  vary("local", [](TweenParams& q) { q.local = false; });
  vary("handler", [](TweenParams& q) { q.on_complete = "other"; });
  vary("no handler", [](TweenParams& q) { q.on_complete = {}; });
  vary("target", [](TweenParams& q) { q.on_complete_target = ObjectId{3, 0}; });
  vary("path", [](TweenParams& q) { q.path = "needle_path"; });
  vary("amount", [](TweenParams& q) { q.amount = {0.015f, 0.015f, 0}; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TweenArgs other;
    other.Assign(c.p);
    EXPECT_FALSE(a == other);
    EXPECT_FALSE(other == a);
  }
  // The same x given as a target axis or inside a whole vector are different calls.
  TweenArgs by_axis, by_vector;
  by_axis.Assign({.x = 1, .y = 2, .z = 3});
  by_vector.Assign({.to = Vec3{1, 2, 3}});
  EXPECT_FALSE(by_axis == by_vector);
}

// --- paths -------------------------------------------------------------------------------

using TweenPath = TweenFixture;

TEST_F(TweenPath, PassesThroughEveryPointAndEndsExactlyOnTheLast) {
  world.scenes().SetPath("needle_path", {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
  SceneObject& o = Make("needle");
  runner.Path(o, {.time = 3, .path = "Needle_Path"});  // three segments, one second each
  Until(1.0);
  ExpectNear(o.Position(), {1, 2, 0});
  Until(2.0);
  ExpectNear(o.Position(), {3, 2, 0});
  Until(3.0);
  EXPECT_EQ(o.Position(), (Vec3{4, 0, 0}));
  EXPECT_EQ(runner.Count(o), 0);
}

TEST_F(TweenPath, AnObjectAwayFromTheFirstPointStartsFromWhereItIs) {
  world.scenes().SetPath("p", {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}});
  SceneObject& o = Make("needle", {-2, 0, 0});
  runner.Path(o, {.time = 4, .path = "p"});  // now four segments
  Frames(1);
  EXPECT_LT(o.Position().x, 0);
  Until(1.0);
  ExpectNear(o.Position(), {0, 0, 0});
  Until(3.0);
  ExpectNear(o.Position(), {3, 2, 0});
}

TEST_F(TweenPath, TheEasedProgressIsClampedSoTheObjectDoesNotOvershootTheLastPoint) {
  world.scenes().SetPath("p", {{0, 0, 0}, {2, 0, 0}});
  SceneObject& o = Make("needle");
  runner.Path(o, {.time = 1, .ease = Ease::OutBack, .path = "p"});
  Until(0.6);  // the curve is past 1 here
  ExpectNear(o.Position(), {2, 0, 0});
}

TEST_F(TweenPath, AMissingPathIsLoggedAndTheObjectDoesNotMove) {
  SceneObject& o = Make("needle", {1, 1, 0});
  runner.Path(o, {.time = 1, .path = "nowhere"});
  EXPECT_TRUE(recorder.Logged("nowhere"));
  EXPECT_EQ(runner.Count(o), 0);
  Frames(60);
  EXPECT_EQ(o.Position(), (Vec3{1, 1, 0}));
}

// --- shake-scale -------------------------------------------------------------------------

using TweenShake = TweenFixture;

TEST_F(TweenShake, OffsetsShrinkWithTimeAndTheScaleReturnsToItsStart) {
  SceneObject& o = Make("machine");
  o.SetLocalScale({1, 2, 1});
  runner.ShakeScale(o, {.time = 0.5f, .amount = {0.1f, 0.2f, 0}});
  bool moved = false;
  for (int f = 1; f < 30; ++f) {
    world.Step(kStep);
    const float left = 1 - f / 30.0f;
    const Vec3 s = o.LocalScale();
    EXPECT_LE(std::fabs(s.x - 1), 0.1f * left + 1e-5f) << "frame " << f;
    EXPECT_LE(std::fabs(s.y - 2), 0.2f * left + 1e-5f) << "frame " << f;
    EXPECT_EQ(s.z, 1);
    moved = moved || s.x != 1;
  }
  EXPECT_TRUE(moved);
  Frames(1);
  EXPECT_EQ(o.LocalScale(), (Vec3{1, 2, 1}));
  EXPECT_EQ(runner.Count(o), 0);
}

TEST_F(TweenShake, ALoopingShakeStartsOverAtFullAmountEveryDuration) {
  SceneObject& o = Make("machine");
  runner.ShakeScale(o, {.time = 0.15f, .loop = Loop::Loop, .local = true, .amount = {0.015f, 0.015f, 0}});
  float largest_late = 0;
  Frames(9);  // 0.15 s: the end of a pass puts the start scale back
  EXPECT_EQ(o.LocalScale(), (Vec3{1, 1, 1}));
  for (int pass = 0; pass < 20; ++pass) {
    world.Step(kStep);
    largest_late = std::max(largest_late, std::fabs(o.LocalScale().x - 1));
    Frames(8);
    EXPECT_EQ(o.LocalScale(), (Vec3{1, 1, 1})) << "pass " << pass;
  }
  // Right after each restart the offsets may reach almost the whole amount again.
  EXPECT_GT(largest_late, 0.015f * 0.5f);
  EXPECT_EQ(runner.Count(o), 1);
}

// --- pause, resume, inactive objects -----------------------------------------------------

using TweenPause = TweenFixture;

TEST_F(TweenPause, APausedTweenStandsStillAndGoesOnFromWhereItStopped) {
  SceneObject& o = Make("push");
  SceneObject& child = world.CreateObject("child", &o);
  runner.Move(o, {.x = 1, .time = 1});
  runner.Move(child, {.x = 1, .time = 1, .local = true});
  Until(0.5);
  runner.Pause(o);
  Until(1.5);
  EXPECT_NEAR(o.Position().x, 0.5f, 1e-4);
  EXPECT_EQ(child.LocalPosition().x, 1);  // the children's tweens are not paused
  runner.Resume(o);
  runner.Resume(o);  // resuming what is not paused changes nothing
  Until(1.75);
  EXPECT_NEAR(o.Position().x, 0.75f, 1e-4);
  Until(2.0);
  EXPECT_EQ(o.Position().x, 1);
}

TEST_F(TweenPause, ATweenPausedInItsDelayKeepsTheRestOfItsDelay) {
  SceneObject& o = Make("push");
  runner.Move(o, {.x = 1, .time = 0.5f, .delay = 0.5f});
  Until(0.25);
  runner.Pause(o);
  Until(1.25);
  runner.Resume(o);
  Until(1.5 - kStep);  // 0.25 s of delay were left
  EXPECT_EQ(o.Position().x, 0);
  Until(1.75);
  EXPECT_NEAR(o.Position().x, 0.5f, 1e-4);
  Until(2.0);
  EXPECT_EQ(o.Position().x, 1);
}

TEST_F(TweenPause, TweensUnderAnInactiveParentStandStillUntilItIsActiveAgain) {
  SceneObject& parent = Make("panel");
  SceneObject& o = world.CreateObject("btn", &parent);
  runner.Move(o, {.x = 1, .time = 1, .local = true});
  Until(0.5);
  parent.SetActive(false);
  Until(1.5);
  EXPECT_NEAR(o.LocalPosition().x, 0.5f, 1e-4);
  parent.SetActive(true);
  Until(2.0);
  EXPECT_EQ(o.LocalPosition().x, 1);
}

// --- completion handlers -----------------------------------------------------------------

using TweenCompletion = TweenFixture;

TEST_F(TweenCompletion, EveryComponentOfTheTargetWithTheHandlerGetsIt) {
  SceneObject& o = Make("slide");
  auto& first = o.Add<listener>();
  o.Add<bystander>();
  auto& second = o.Add<listener>();
  SceneObject& other = Make("ctrl");
  auto& far = other.Add<listener>();

  runner.Rotate(o, {.z = 30, .time = 0.5f, .on_complete = "done"});
  runner.Scale(o, {.x = 2, .time = 0.5f, .on_complete = "done", .on_complete_target = other.Id()});
  runner.Move(o, {.x = 2, .time = 0.5f, .on_complete = "nobody_has_this"});
  Until(0.5);
  EXPECT_EQ(first.times.size(), 1u);
  EXPECT_EQ(second.times.size(), 1u);
  EXPECT_EQ(far.times.size(), 1u);
  Until(2.0);
  EXPECT_EQ(first.times.size(), 1u);  // once for a tween without loop
  // A handler no component has calls nothing, and says so once, at the end of that tween.
  ASSERT_EQ(recorder.logs.size(), 1u);
  EXPECT_NE(recorder.logs[0].find("'nobody_has_this'"), std::string::npos) << recorder.logs[0];
}

TEST_F(TweenCompletion, AHandlerMaySendItsObjectBackAndRemoveOtherObjects) {
  SceneObject& o = Make("sheet");
  SceneObject& doomed = Make("m1");
  runner.Scale(doomed, {.x = 3, .time = 5, .on_complete = "done"});
  auto& l = o.Add<listener>();
  l.then = [&] {
    if (l.times.size() == 1) {
      MoveTween(o, {.x = 0, .time = 0.5f, .on_complete = "done"});
      world.Destroy(doomed);
    }
  };
  runner.Move(o, {.x = 1, .time = 0.5f, .on_complete = "done"});
  Until(0.5);
  EXPECT_EQ(o.Position().x, 1);  // the new tween first advances in the next frame
  EXPECT_EQ(runner.Count(o), 1);
  Frames(1);
  EXPECT_NEAR(o.Position().x, 1 - kStep * 2, 1e-4);
  Until(1.0);
  EXPECT_EQ(o.Position().x, 0);
  EXPECT_EQ(l.times.size(), 2u);
  EXPECT_EQ(runner.Total(), 0);
}

TEST_F(TweenCompletion, HandlersThatStartManyTweensDuringTheUpdateAreSafe) {
  // More new tweens than one block of records holds, made while the runner walks its list.
  std::vector<SceneObject*> objects;
  for (int k = 0; k < 600; ++k) objects.push_back(&Make("dot"));
  SceneObject& o = Make("ctrl");
  auto& l = o.Add<listener>();
  l.then = [&] {
    for (SceneObject* d : objects) runner.Move(*d, {.x = 1, .time = 0.5f});
  };
  for (int k = 0; k < 10; ++k) runner.Rotate(Make("wheel"), {.z = 10, .time = 1});
  runner.Move(o, {.x = 1, .time = 0.5f, .on_complete = "done"});
  Until(0.5);
  EXPECT_EQ(runner.Total(), 610);
  Until(1.0);
  for (SceneObject* d : objects) ASSERT_EQ(d->Position().x, 1);
  EXPECT_EQ(runner.Total(), 0);
}

// --- lifetime ----------------------------------------------------------------------------

using TweenRemoval = TweenFixture;

TEST_F(TweenRemoval, RemoveFirstEndsTheOldestTweenWhereItStandsWithoutCompletion) {
  SceneObject& o = Make("drill");
  auto& l = o.Add<listener>();
  runner.Move(o, {.x = 1, .time = 1, .on_complete = "done"});
  runner.Scale(o, {.x = 2, .time = 1, .on_complete = "done"});
  Until(0.5);
  runner.RemoveFirst(o);
  EXPECT_EQ(runner.Count(o), 1);
  EXPECT_EQ(runner.Count(o, TweenKind::Scale), 1);
  Until(1.0);
  EXPECT_NEAR(o.Position().x, 0.5f, 1e-4);
  EXPECT_EQ(o.LocalScale().x, 2);
  EXPECT_EQ(l.times.size(), 1u);  // only the scale's
  runner.RemoveFirst(o);          // nothing left: nothing happens
}

TEST_F(TweenRemoval, ARemovedObjectTakesItsTweensWithItAtTheEndOfTheFrame) {
  SceneObject& root = Make("truck");
  SceneObject& wheel = world.CreateObject("try1", &root);
  SceneObject& watcher = Make("watcher");
  auto& l = watcher.Add<listener>();
  runner.Move(root, {.x = 1, .time = 0.5f, .on_complete = "done", .on_complete_target = watcher.Id()});
  runner.Rotate(wheel, {.z = -1500, .time = 0.5f, .loop = Loop::Loop, .on_complete = "done", .on_complete_target = watcher.Id()});
  SceneObject& survivor = Make("crane");
  runner.Move(survivor, {.x = 1, .time = 1});
  Until(0.25);
  world.Destroy(root);
  EXPECT_EQ(runner.Total(), 3);  // until the end of the frame
  Frames(1);
  EXPECT_EQ(runner.Total(), 1);
  // A new object in the reused slot starts with no tweens of the old one.
  SceneObject& next = Make("truck");
  EXPECT_EQ(runner.Count(next), 0);
  Until(1.0);
  EXPECT_EQ(survivor.Position().x, 1);
  EXPECT_EQ(next.Position().x, 0);
  EXPECT_TRUE(l.times.empty());
}

}  // namespace
}  // namespace pw::kit
