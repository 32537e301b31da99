// The player in assembly: it taps the part button whose turn it is (the one enabled), and once the
// tyre bar and then the bottle bar have come to rest in view, the tyre and the bottle it picked
// with the world's seeded random numbers. It takes every frame of the stage, so the general tap
// move never reaches for the tyre and bottle buttons waiting out of view.

#include <array>
#include <cmath>
#include <string_view>

#include "players/autoplay.h"
#include "platform/world.h"
#include "stages/assembly.h"

namespace pw::app {

namespace {

constexpr int kRestFrames = 6;  // a bar that has not moved for this long has arrived

// The named object's button when the game lists it live and wholly in view (a bar still coming
// in is passed over).
std::optional<TouchTarget> Reachable(Finger& finger, std::string_view name) {
  std::optional<TouchTarget> t = finger.Sees(name);
  if (t && (t->kind != TouchKind::kTap || !t->Whole())) t.reset();
  return t;
}

class AssemblyMove : public AutoplayMove {
 public:
  bool Act(World& world, Finger& finger) override {
    SceneObject* stage = ActiveWith<assembly>(world, found_);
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
      if (TapIfReachable(finger, step.button)) return true;
    for (std::string_view b : {"next_btn", "btn13"})
      if (TapIfReachable(finger, b)) return true;
    if (AtRest(world, "tyr_bar", tyre_rest_) && TapIfReachable(finger, assembly_chain::kTyres[tyre_].handler))
      return true;
    if (AtRest(world, "bottle_bar", bottle_rest_) && TapIfReachable(finger, assembly_chain::kBottles[bottle_].handler))
      return true;
    return true;  // nothing to do yet: wait
  }

 private:
  struct Rest {
    Vec3 last;
    int frames = 0;
  };
  static bool AtRest(World& world, std::string_view bar, Rest& rest) {
    SceneObject* o = world.objects().Find(bar);
    if (!o) return false;
    Vec3 p = o->Position();
    rest.frames = Length(p - rest.last) < 1e-5f ? rest.frames + 1 : 0;
    rest.last = p;
    return rest.frames >= kRestFrames;
  }
  static bool TapIfReachable(Finger& finger, std::string_view name) {
    const std::optional<TouchTarget> t = Reachable(finger, name);
    if (!t) return false;
    finger.Tap(t->middle);
    return true;
  }

  ObjectId stage_, found_;
  int tyre_ = 0, bottle_ = 0;
  Rest tyre_rest_, bottle_rest_;
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeAssemblyMove() { return std::make_unique<AssemblyMove>(); }

}  // namespace pw::app
