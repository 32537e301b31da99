// Repairing played on the real scene file through pointer input only (the mouse and a finger);
// the checks read the tools, the hints, the sounds and the timeline at game times.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/tween.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/sprite.h"
#include "shell/game_manager.h"
#include "stages/drag.h"
#include "stages/repairing.h"
#include "support/stage_fixture.h"

namespace pw {
namespace {

using testing::kFrame;
using testing::kSlack;
using Events = testing::StageEvents;
constexpr double kDraggable = 0.9;  // the drill takes a press

class Repairing : public testing::StageFixture {
 protected:
  Repairing() : StageFixture(-1) {}
  void Load() { StageFixture::Load(9); }

  Bounds Area() { return Obj("rct2").Get<SpriteRenderer>()->WorldBounds(); }
  Vec3 AreaMiddle() {
    Bounds b = Area();
    return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0};
  }
  PointerInput& Pointer() { return world.GetSystem<PointerInput>(); }

  // One frame each: the pointer goes down, moves, comes up.
  void Down(int id, Vec3 at) {
    Pointer().Press(id, at);
    world.Step(testing::kStep);
  }
  void MoveTo(int id, Vec3 at) {
    Pointer().Move(id, at);
    world.Step(testing::kStep);
  }
  void Up(int id, Vec3 at) {
    Pointer().Release(id, at);
    world.Step(testing::kStep);
  }
  // Waits for the tool's drag component, then drags it from its middle to the middle of the work
  // area in a few steps; returns the time of the arrival (when the stage's handler ran).
  double DragHome(std::string_view tool, Events& ev, int id = 1, double timeout = 12) {
    const double end = world.Time() + timeout;
    while (!Obj(tool).Get<Drag>() && world.Time() < end) world.Step(testing::kStep);
    EXPECT_NE(Obj(tool).Get<Drag>(), nullptr) << tool << " never became draggable";
    Vec3 from = Obj(tool).Position();
    picked_up[std::string(tool)] = from;
    Down(id, from);
    for (int k = 1; k <= 10 && ev.Times("drag " + std::string(tool), "arrive").empty(); ++k)
      MoveTo(id, from + (AreaMiddle() - from) * (k / 10.0f));
    Up(id, AreaMiddle());
    auto arrivals = ev.Times("drag " + std::string(tool), "arrive");
    EXPECT_EQ(arrivals.size(), 1u) << tool;
    return arrivals.empty() ? 0 : arrivals[0];
  }
  std::map<std::string, Vec3> picked_up;  // where DragHome took each tool up
};

TEST_F(Repairing, TheChosenTyresAndBottleStandOnTheBicycle) {
  struct Case {
    int tyres, bottles;
    std::set<std::string> shown;
  } cases[] = {{3, 4, {"t3", "t33", "b4"}}, {0, 2, {"b2"}}, {5, 0, {"t5", "t55"}}, {6, 9, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("tyres " + std::to_string(c.tyres) + ", bottles " + std::to_string(c.bottles));
    for (SceneObject* o : world.objects().AllObjects()) world.Destroy(*o);
    Frames(1);
    GameManager::Instance(world).tyres = c.tyres;
    GameManager::Instance(world).bottles = c.bottles;
    Load();
    Frames(1);
    std::set<std::string> shown;
    for (int k = 1; k <= 5; ++k) {
      std::string d = std::to_string(k);
      for (std::string n : {"t" + d, "t" + d + d, "b" + d})
        if (Shown(n)) shown.insert(n);
    }
    EXPECT_EQ(shown, c.shown);
    // The stage runs the same whatever was chosen: the drill comes in.
    Until(world.Time() + kDraggable + kSlack);
    EXPECT_NE(Obj("drill").Get<Drag>(), nullptr);
  }
}

TEST_F(Repairing, OnlyTheDrillTakesAPressAndOnlyFromItsTurn) {
  Load();
  Events ev(world);
  Until(kDraggable - 2 * kFrame);
  EXPECT_EQ(Obj("drill").Get<Drag>(), nullptr);
  Down(1, Obj("drill").Position());
  Up(1, Obj("drill").Position());
  EXPECT_TRUE(ev.Times("pick_s", "play").empty()) << "not draggable yet";
  Until(kDraggable + kSlack);
  ASSERT_NE(Obj("drill").Get<Drag>(), nullptr);
  const BoxShape2D* box = Obj("drill").Get<BoxShape2D>();
  ASSERT_NE(box, nullptr) << "the drag component brings its box";
  EXPECT_EQ(box->size, Obj("drill").Get<SpriteRenderer>()->size) << "as big as the tool";
  // It waits in view, outside the work area, so the child has to bring it there.
  const Vec3 waits = Obj("drill").Position();
  const Bounds area = Area();
  EXPECT_FALSE(waits.x > area.min.x && waits.x < area.max.x && waits.y > area.min.y && waits.y < area.max.y);
  EXPECT_LT(std::fabs(waits.x), 5.3f);
  EXPECT_LT(std::fabs(waits.y), 3.0f);
  EXPECT_EQ(Tweens().Count(Obj("drill"), kit::TweenKind::Scale), 1) << "breathing";
  for (const char* other : {"welder", "hammer"}) {
    EXPECT_EQ(Obj(other).Get<Drag>(), nullptr) << other;
    EXPECT_EQ(Obj(other).Get<BoxShape2D>(), nullptr) << other << " cannot be picked up";
  }
  // Every tool waits outside the work area, also where it is picked up.
  Bounds a = Area();
  for (const char* tool : {"drill", "welder", "hammer"}) {
    Vec3 p = Obj(tool).Position();
    EXPECT_FALSE(p.x > a.min.x && p.x < a.max.x && p.y > a.min.y && p.y < a.max.y) << tool;
  }
}

TEST_F(Repairing, ALetGoShortOfTheAreaPutsTheToolBackWhereItWasPickedUp) {
  // The mouse and a finger, picked up in the middle and off-centre.
  struct Case {
    const char* what;
    int pointer;
    Vec3 grip;  // from the tool's middle
  } cases[] = {{"mouse, middle", 0, {0, 0, 0}}, {"finger, off-centre", 1, {0.3f, -0.25f, 0}}};
  Load();
  Events ev(world);
  Until(kDraggable + kSlack);
  SceneObject& drill = Obj("drill");
  const Vec3 rest = drill.Position();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t picks = ev.Times("pick_s", "play").size(), drops = ev.Times("drop_s", "play").size();
    Down(c.pointer, rest + c.grip);
    EXPECT_EQ(ev.Times("pick_s", "play").size(), picks + 1);
    EXPECT_TRUE(Shown("ind_drill1") && Shown("ind_drill2")) << "the hints show while it is held";
    EXPECT_EQ(drill.Get<SpriteRenderer>()->sorting_order, 10);
    EXPECT_EQ(Tweens().PausedCount(drill), Tweens().Count(drill)) << "its breathing stands still";
    EXPECT_NEAR(drill.LocalEuler().z, 0, 1e-4);
    // The tool follows with the grip it was picked up by; below the area it does not arrive.
    const Vec3 path[] = {{2.9f, -1.2f, 0}, {2.4f, -2.5f, 0}, {0.0f, -2.6f, 0}};
    for (Vec3 p : path) {
      MoveTo(c.pointer, p);
      EXPECT_NEAR(drill.Position().x, p.x - c.grip.x, 1e-4);
      EXPECT_NEAR(drill.Position().y, p.y - c.grip.y, 1e-4);
    }
    EXPECT_NE(drill.Get<Drag>(), nullptr) << "not arrived";
    Up(c.pointer, path[2]);
    EXPECT_NEAR(drill.Position().x, rest.x, 1e-5);
    EXPECT_NEAR(drill.Position().y, rest.y, 1e-5);
    EXPECT_EQ(drill.Position().z, 0);
    EXPECT_EQ(ev.Times("drop_s", "play").size(), drops + 1);
    EXPECT_FALSE(Shown("ind_drill1") || Shown("ind_drill2"));
    EXPECT_EQ(Tweens().PausedCount(drill), 0) << "breathing again";
    EXPECT_EQ(drill.Get<SpriteRenderer>()->sorting_order, 10) << "stays over the bicycle";
    EXPECT_EQ(Drag::setPosOnUP(world), (Vec3{rest.x, rest.y, 0}));
  }
  EXPECT_EQ(ev.Times("drag drill", "down").size(), 2u);
  EXPECT_EQ(ev.Times("drag drill", "up").size(), 2u);
  EXPECT_TRUE(ev.Times("drag drill", "arrive").empty());
}

TEST_F(Repairing, ArrivalIsJudgedStrictlyInsideTheAreaByTheToolsOwnPosition) {
  // Each case picks the drill up with a grip (pointer minus tool), moves the pointer once to a
  // place given from the area's edges, and says whether the tool has arrived.
  enum Edge { kMinX, kMaxX, kMinY, kMaxY, kMiddle };
  struct Case {
    const char* what;
    Vec3 grip;
    Edge edge;
    float beyond;  // pointer this far past the edge, outwards (negative: inwards)
    bool arrives;
  } cases[] = {
      {"tool exactly on the left edge", {0, 0, 0}, kMinX, 0, false},
      {"tool exactly on the top edge", {0, 0, 0}, kMaxY, 0, false},
      {"tool exactly on the bottom edge", {0, 0, 0}, kMinY, 0, false},
      {"tool exactly on the right edge", {0, 0, 0}, kMaxX, 0, false},
      {"tool just inside the right edge", {0, 0, 0}, kMaxX, -0.01f, true},
      {"pointer inside, tool still outside", {-0.4f, 0, 0}, kMaxX, -0.2f, false},
      {"pointer outside, tool inside", {-0.4f, 0, 0}, kMinX, 0.2f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (SceneObject* o : world.objects().AllObjects()) world.Destroy(*o);
    Frames(1);
    Load();
    Events ev(world);
    Until(world.Time() + kDraggable + kSlack);
    SceneObject& drill = Obj("drill");
    Vec3 rest = drill.Position();
    Down(1, rest + c.grip);
    Bounds a = Area();
    Vec3 m = AreaMiddle();
    // The pointer's place for a tool at the edge; the grip then shifts the tool from it.
    Vec3 at;
    switch (c.edge) {
      case kMinX: at = {a.min.x - c.beyond, m.y, 0}; break;
      case kMaxX: at = {a.max.x + c.beyond, m.y, 0}; break;
      case kMinY: at = {m.x, a.min.y - c.beyond, 0}; break;
      case kMaxY: at = {m.x, a.max.y + c.beyond, 0}; break;
      case kMiddle: at = m; break;
    }
    MoveTo(1, at);
    EXPECT_EQ(ev.Times("drag drill", "arrive").size(), c.arrives ? 1u : 0u)
        << "tool at (" << drill.Position().x << ", " << drill.Position().y << ")";
    Up(1, at);
  }
}

TEST_F(Repairing, AnArrivedToolIsHandedOverOnce) {
  Load();
  Events ev(world);
  Until(kDraggable + kSlack);
  SceneObject& drill = Obj("drill");
  Down(1, drill.Position());
  // Dragged through the area: it arrives on the first step inside.
  Bounds a = Area();
  MoveTo(1, {a.max.x + 0.3f, -0.7f, 0});
  EXPECT_TRUE(ev.Times("drag drill", "arrive").empty());
  MoveTo(1, {a.max.x - 0.3f, -0.7f, 0});
  ASSERT_EQ(ev.Times("drag drill", "arrive").size(), 1u);
  const double arrival = world.Time();
  const Vec3 left_at = drill.Position();
  EXPECT_FALSE(Shown("ind_drill1") || Shown("ind_drill2"));
  // Gone at the end of that frame: the finger goes on and is lifted, and nothing more happens.
  EXPECT_EQ(drill.Get<Drag>(), nullptr);
  EXPECT_EQ(drill.Get<BoxShape2D>(), nullptr);
  MoveTo(1, {0, -0.5f, 0});
  MoveTo(1, {-1, -0.5f, 0});
  Up(1, {-1, -0.5f, 0});
  EXPECT_EQ(ev.Times("drag drill", "arrive").size(), 1u);
  EXPECT_TRUE(ev.Times("drag drill", "up").empty()) << "no release for this press";
  EXPECT_TRUE(ev.Times("drop_s", "play").empty());
  // It stays where the child left it for 0.1 s, then goes to its first spot.
  Until(arrival + 0.1 - kFrame);
  EXPECT_NEAR(drill.Position().x, left_at.x, 1e-5);
  Until(arrival + 0.6 + kSlack);
  EXPECT_NEAR(drill.LocalPosition().x, 1.38f, 1e-4);
  EXPECT_NEAR(drill.LocalPosition().y, -0.93f, 1e-4);
  Down(1, drill.Position());
  Up(1, drill.Position());
  EXPECT_EQ(ev.Times("pick_s", "play").size(), 1u) << "a working tool is not picked up again";
}

TEST_F(Repairing, EachToolWorksOnItsTimelineAndHandsOnToTheNext) {
  Load();
  Events ev(world);
  Until(kDraggable);
  // Times after each arrival: (what, state, seconds).
  struct Mark {
    const char* what;
    const char* state;
    double after;
  };
  struct Tool {
    const char* name;
    std::vector<Mark> marks;
    const char* next;     // the tool that becomes draggable, or none
    double next_after;    // when
  } tools[] = {
      {"drill", {{"drill_s", "play", 0.6}, {"drill_s", "stop", 3.6}, {"drill_s", "play", 4.1}, {"drill_s", "stop", 7.1}},
       "welder", 8.9},
      {"welder", {{"weld_s", "play", 0.6}, {"weld_p", "play", 0.6}, {"weld_s", "stop", 3.6}, {"weld_p", "stop", 3.6}},
       "hammer", 5.0},
      {"hammer", {{"hammer_s", "play", 0.6}, {"hammer_s", "stop", 3.6}, {"taskparticles", "play", 5.1},
                  {"task_s", "play", 5.1}},
       nullptr, 0},
  };
  double last = 0;
  for (const Tool& tool : tools) {
    SCOPED_TRACE(tool.name);
    const double arrival = DragHome(tool.name, ev, tool.name[0] == 'w' ? 0 : 1);  // the welder by mouse
    last = arrival;
    if (tool.next) {
      Until(arrival + tool.next_after - 2 * kFrame);
      EXPECT_EQ(Obj(tool.next).Get<Drag>(), nullptr) << tool.next << " not yet";
      Until(arrival + tool.next_after + kSlack);
      EXPECT_NE(Obj(tool.next).Get<Drag>(), nullptr) << tool.next << " draggable";
      EXPECT_NEAR(Obj(tool.next).Position().x, picked_up.at("drill").x, 1e-4) << "it waits where the drill waited";
      EXPECT_NEAR(Obj(tool.next).Position().y, picked_up.at("drill").y, 1e-4);
    } else {
      Until(arrival + 7.6 + kSlack);
    }
    for (const Mark& m : tool.marks) {
      SCOPED_TRACE(std::string(m.what) + " " + m.state);
      auto times = ev.Times(m.what, m.state, arrival);
      ASSERT_FALSE(times.empty());
      bool near = false;
      for (double t : times) near = near || std::abs(t - arrival - m.after) <= kSlack;
      EXPECT_TRUE(near) << "first at " << times[0] - arrival << " s after the arrival";
    }
    // Out of view when done.
    EXPECT_GE(Obj(tool.name).Position().x, 6.5f - 1e-4);
  }
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].index, 10);
  EXPECT_NEAR(loads[0].t - last, 7.6, kSlack);
  EXPECT_EQ(ev.Times("taskparticles", "play").size(), 1u);
  for (const std::string& line : recorder.logs)
    EXPECT_EQ(line.find("stops at this step"), std::string::npos) << "the scene lacks what a script names: " << line;
  RecordProperty("stage_seconds", std::to_string(loads[0].t));
}

TEST_F(Repairing, TheDrillSwingsAtBothSpotsTheHammerAtItsOne) {
  Load();
  Events ev(world);
  Until(kDraggable);
  const double drill = DragHome("drill", ev);
  auto swing = [&](const char* tool, double from, double to) {
    float lo = 360, hi = -360;
    for (Until(from); world.Time() < to; world.Step(testing::kStep)) {
      float z = Obj(tool).LocalEuler().z;
      if (z > 180) z -= 360;
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
    return std::pair{lo, hi};
  };
  for (auto [from, to] : {std::pair{0.7, 3.5}, std::pair{4.2, 7.0}}) {
    auto [lo, hi] = swing("drill", drill + from, drill + to);
    EXPECT_NEAR(lo, -15, 0.5) << "swings to -15 between " << from << " and " << to << " s";
    EXPECT_NEAR(hi, 0, 0.5);
  }
  const double welder = DragHome("welder", ev);
  const double hammer = DragHome("hammer", ev);
  auto [lo, hi] = swing("hammer", hammer + 0.7, hammer + 3.5);
  EXPECT_NEAR(lo, -30, 0.5);
  EXPECT_NEAR(hi, 0, 0.5);
  EXPECT_GT(welder, drill);
}

TEST_F(Repairing, RandomTouchesAndDragsNeverLoseAToolOrStallTheStage) {
  for (uint64_t seed : {3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (SceneObject* o : world.objects().AllObjects()) world.Destroy(*o);
    Frames(1);
    loads.clear();
    Load();
    Events ev(world);
    Random dice(seed);
    auto& pointer = Pointer();
    const double monkey_end = world.Time() + 30;
    std::map<std::string, Vec3> waits;  // where each tool stood when it became draggable
    while (world.Time() < monkey_end && loads.empty()) {
      int id = dice.Range(0, 3);
      // Often on a tool that waits to be picked up, else anywhere in view.
      Vec3 at{dice.Range(-5.3f, 5.3f), dice.Range(-3.0f, 3.0f), 0};
      if (dice.Range(0, 2) == 0)
        for (const char* tool : {"drill", "welder", "hammer"})
          if (Obj(tool).Get<Drag>())
            at = Obj(tool).Position() + Vec3{dice.Range(-0.4f, 0.4f), dice.Range(-0.4f, 0.4f), 0};
      pointer.Press(id, at);
      Frames(1);
      for (int k = dice.Range(0, 30); k > 0; --k) {
        at = at + Vec3{dice.Range(-0.3f, 0.25f), dice.Range(-0.25f, 0.25f), 0};
        pointer.Move(id, at);
        Frames(1);
      }
      pointer.Release(id, at);
      Frames(dice.Range(1, 10));
      // Whatever happened, a tool that can be picked up rests where it waits, hints hidden.
      for (const char* tool : {"drill", "welder", "hammer"})
        if (Obj(tool).Get<Drag>() && !pointer.PointerDown()) {
          const Vec3 rest = waits.emplace(tool, Obj(tool).Position()).first->second;
          EXPECT_NEAR(Obj(tool).Position().x, rest.x, 1e-4) << tool;
          EXPECT_NEAR(Obj(tool).Position().y, rest.y, 1e-4) << tool;
        }
      if (!pointer.PointerDown()) {
        for (const char* hint : {"ind_drill1", "ind_drill2", "ind_welder", "ind_hammer"}) EXPECT_FALSE(Shown(hint)) << hint;
      }
    }
    // Finish with whichever tools are still to come.
    for (const char* tool : {"drill", "welder", "hammer"})
      if (ev.Times("drag " + std::string(tool), "arrive").empty() && loads.empty()) DragHome(tool, ev);
    Until(world.Time() + 8);
    ASSERT_EQ(loads.size(), 1u) << "the stage never stalls";
    EXPECT_EQ(loads[0].index, 10);
    for (const char* tool : {"drill", "welder", "hammer"}) {
      EXPECT_EQ(ev.Times("drag " + std::string(tool), "arrive").size(), 1u) << tool << " handed over once";
      EXPECT_GE(Obj(tool).Position().x, 6.5f - 1e-4) << tool << " has left";
    }
    EXPECT_EQ(ev.Times("taskparticles", "play").size(), 1u);
    for (const std::string& line : recorder.logs)
      EXPECT_EQ(line.find("stops at this step"), std::string::npos) << line;
    world.Quit(0);
  }
}

}  // namespace
}  // namespace pw
