// The player in assembly: it taps the part button whose turn it is (the one enabled), and once the
// tyre bar and then the bottle bar have come to rest in view, the tyre and the bottle it picked
// with the world's seeded random numbers. It takes every frame of the stage, so the general tap
// move never reaches for the tyre and bottle buttons waiting out of view.

#include <array>
#include <cmath>
#include <string_view>

#include "players/autoplay.h"
#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/tap_button.h"
#include "platform/world.h"
#include "stages/assembly.h"

namespace pw::app {

namespace {

constexpr int kRestFrames = 6;  // a bar that has not moved for this long has arrived

// The enabled tap button of the named object, with its shape, when a finger can reach it: in
// view, with nothing in front of its middle.
BoxShape2D* Reachable(World& world, std::string_view name) {
  SceneObject* o = world.Find(name);
  if (!o) return nullptr;
  auto* button = o->Get<TapButton>();
  auto* shape = o->Get<BoxShape2D>();
  if (!button || !shape || !button->enabled || button->Held()) return nullptr;
  WorldBox2D box = shape->WorldBox();
  float reach_x = std::fabs(box.half_x.x) + std::fabs(box.half_y.x);
  float reach_y = std::fabs(box.half_x.y) + std::fabs(box.half_y.y);
  if (reach_x < 1e-3f || reach_y < 1e-3f) return nullptr;  // scaled away
  if (std::fabs(box.center.x) + reach_x > Camera::kDesignHalfWidth ||
      std::fabs(box.center.y) + reach_y > Camera::kDesignHalfHeight)
    return nullptr;  // (partly) out of view
  if (world.GetSystem<PointerInput>().HitTest(box.center) != shape) return nullptr;
  return shape;
}

class AssemblyMove : public AutoplayMove {
 public:
  bool Act(World& world, Finger& finger) override {
    SceneObject* stage = nullptr;
    if (world.ComponentCount("assembly") > 0)
      world.ForEachObject([&](SceneObject& o) {
        if (o.ActiveInHierarchy() && o.GetByClass("assembly")) stage = &o;
      });
    if (!stage) {
      stage_ = {};
      return false;
    }
    if (stage->Id() != stage_) {  // a new visit of the stage: pick this run's tyre and bottle
      stage_ = stage->Id();
      tyre_ = world.random().Range(0, static_cast<int>(assembly_chain::kTyres.size()));
      bottle_ = world.random().Range(0, static_cast<int>(assembly_chain::kBottles.size()));
      world.Info("autoplay picks " + std::string(assembly_chain::kTyres[tyre_].handler) + " and " +
                 std::string(assembly_chain::kBottles[bottle_].handler));
    }
    for (const auto& step : assembly_chain::kParts)
      if (TapIfReachable(world, finger, step.button)) return true;
    for (std::string_view b : {"next_btn", "btn13"})
      if (TapIfReachable(world, finger, b)) return true;
    if (AtRest(world, "tyr_bar", tyre_rest_) && TapIfReachable(world, finger, assembly_chain::kTyres[tyre_].handler))
      return true;
    if (AtRest(world, "bottle_bar", bottle_rest_) &&
        TapIfReachable(world, finger, assembly_chain::kBottles[bottle_].handler))
      return true;
    return true;  // nothing to do yet: wait
  }

 private:
  struct Rest {
    Vec3 last;
    int frames = 0;
  };
  static bool AtRest(World& world, std::string_view bar, Rest& rest) {
    SceneObject* o = world.Find(bar);
    if (!o) return false;
    Vec3 p = o->Position();
    rest.frames = Length(p - rest.last) < 1e-5f ? rest.frames + 1 : 0;
    rest.last = p;
    return rest.frames >= kRestFrames;
  }
  static bool TapIfReachable(World& world, Finger& finger, std::string_view name) {
    BoxShape2D* shape = Reachable(world, name);
    if (!shape) return false;
    finger.Tap(shape->WorldBox().center);
    return true;
  }

  ObjectId stage_;
  int tyre_ = 0, bottle_ = 0;
  Rest tyre_rest_, bottle_rest_;
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeAssemblyMove() { return std::make_unique<AssemblyMove>(); }

}  // namespace pw::app
