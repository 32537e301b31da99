// The player's hands on the crane of metal delivery. It holds one control at a time: first the
// left or right arrow until the grabber is above its target, then the arm control that brings the
// grabber towards it, until the trigger takes or drops the sheet. The target is the sheet whose
// turn it is, or the drop zone once a sheet hangs on the grabber. Which arm control lowers the
// grabber is learnt by watching it move, not assumed.

#include <cmath>
#include <string>

#include "players/autoplay.h"
#include "platform/hold_control.h"
#include "platform/world.h"
#include "stages/collision_script.h"

namespace pw::app {

namespace {

constexpr float kAlign = 0.06f;   // scene units: close enough above the target to lower the arm
constexpr float kDrift = 0.35f;   // the arm's swing moves the grabber sideways; only this much
                                  // drift sends the hands back to the side arrows
constexpr int kStuckFrames = 12;  // a held control that moves nothing for this long is at its end

// The listed crane control whose press is that handler, or none.
std::optional<TouchTarget> ControlFor(Finger& finger, std::string_view press_handler) {
  return finger.SeesFirst([press_handler](const SceneObject& o) {
    const auto* hold = o.Get<HoldControl>();
    return hold && hold->press == press_handler;
  });
}

class CraneMove : public AutoplayMove {
 public:
  bool Act(World& world, Finger& finger) override {
    SceneObject* grabber = ActiveWith<collision_script>(world, grabber_);
    if (!grabber) return false;
    SceneObject* target = Target(world, *grabber);
    if (!target) return Release(finger);

    Vec3 g = grabber->Position(), t = target->Position();
    if (target != target_) {
      target_ = target;
      aligned_ = false;
      x_stuck_ = false;
    }
    float dx = std::fabs(t.x - g.x);
    if (dx <= kAlign) aligned_ = true;
    if (dx > kDrift) aligned_ = false;
    std::string_view want;
    if (!aligned_ && !x_stuck_) {
      want = t.x > g.x ? "right_down" : "left_down";
    } else {
      bool go_down = t.y < g.y;
      want = go_down == down_lowers_ ? "down_down" : "up_down";
    }
    const std::optional<TouchTarget> control = ControlFor(finger, want);
    if (!control) return Release(finger);  // the controls are hidden: the stage is busy

    if (want != holding_ || !finger.Holding()) {
      finger.Hold(control->middle);
      holding_ = want;
      last_ = g;
      still_frames_ = 0;
      return true;
    }
    Watch(g, want);
    return true;
  }

 private:
  // The awaited sheet, or the drop zone while a sheet hangs on the grabber.
  SceneObject* Target(World& world, SceneObject& grabber) {
    for (SceneObject* child : grabber.Children())
      if (child->Name().starts_with("metal")) return world.objects().Find("machine_collider");
    for (int k = 1; k <= 4; ++k) {
      SceneObject* sheet = world.objects().Find("metal" + std::to_string(k));
      if (sheet && sheet->Parent() && sheet->Parent()->Name() != "metal_delivery") return sheet;
    }
    return nullptr;
  }

  // Learns from the grabber's motion: an arm control that moves it the wrong way is the other
  // one; a control that moves nothing has reached the end of its travel.
  void Watch(Vec3 g, std::string_view held) {
    Vec3 d = g - last_;
    last_ = g;
    bool vertical = held == "down_down" || held == "up_down";
    if (vertical && std::fabs(d.y) > 1e-4f) {
      bool lowering = d.y < 0;
      bool meant_to_lower = (held == "down_down") == down_lowers_;
      if (lowering != meant_to_lower) down_lowers_ = !down_lowers_;
    }
    if (Length(d) < 1e-5f) {
      if (++still_frames_ >= kStuckFrames) {
        if (!vertical) x_stuck_ = true;  // as far as the rail goes: work with the arm
        else down_lowers_ = !down_lowers_, x_stuck_ = false;
        still_frames_ = 0;
        holding_ = {};
      }
    } else {
      still_frames_ = 0;
      if (vertical) x_stuck_ = false;
    }
  }

  bool Release(Finger& finger) {
    if (finger.Holding()) finger.Lift();
    holding_ = {};
    return false;
  }

  std::string_view holding_;
  ObjectId grabber_;
  SceneObject* target_ = nullptr;  // compared only, never followed
  bool aligned_ = false;
  Vec3 last_;
  int still_frames_ = 0;
  bool down_lowers_ = true;
  bool x_stuck_ = false;
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeCraneMove() { return std::make_unique<CraneMove>(); }

}  // namespace pw::app
