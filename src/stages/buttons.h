#pragma once
// The four press-and-hold crane controls of metal delivery. Left and right drive the machine `m1`
// along its rail (local x -3.56 to 2.31, the whole way in 4 s); up and down swing its arm `m3`
// (local z 56 to 138 degrees, the whole way in 3.5 s), each at a steady speed while its control is
// held. A movement stopped on the way (by a release where nothing lies ahead, or by a finger gone
// on to another control) carries on when the same control is pressed again, while the opposite
// control starts a fresh one from where the crane stands.
//
// Helps for small hands, all about the places where a sheet can be picked up or dropped (the rail
// x and arm angle that put the grabber on the sheet whose turn it is, or on the drop spot while a
// sheet hangs on the grabber; crane_guide::PlanFor works them out). While there is such a place:
//   - a held control stops the crane at the place instead of running past it: the crane stands
//     there, silent, until a control is pressed again;
//   - a press let go before the crane got there, however short or long, does not leave the crane
//     where the finger left: it runs on to the place, or until it picks up or drops a sheet. (A
//     finger that goes straight on to another control, in the same moment, hands the crane over
//     to that one instead: the crane stops where it stands and the new control drives it.);
//   - a press that would take the crane away from the place (the way back, or on past a place it
//     stands at) moves nothing: the control that leads on gives a short wobble and a soft sound
//     plays, and a run under way goes on. So a stray press never undoes the way made.
// With no such place (no sheet left to fetch) a tap (a press let go within kTapSeconds) runs
// kTapRail scene units or kTapArm degrees, or to the end of the travel, and a hold moves the crane
// only while it is held. A press that has picked up or dropped a sheet, or met a place, is let go
// as the controls always are. So a child gets each sheet to the conveyor with a press or two:
// one to stand above it (the guide lowers the grabber onto it: crane_guide.h), one to carry it to
// the drop spot, and at most a third for the arm.

#include <optional>
#include <string_view>

#include "platform/component.h"
#include "stages/crane_guide.h"

namespace pw {

namespace crane_controls {

// What holding one control does: a linear local tween of the arm's angle or the machine's x to
// the end of its travel, with the control's motor sound.
struct Control {
  std::string_view object;
  bool swings;   // a turn of the arm about z; otherwise a move of the machine along x
  float target;  // degrees or scene units
  float time;    // seconds for the whole tween
  std::string_view sound;
};
// Each control's handlers, its press and its release, and what holding it does.
struct CraneControl {
  std::string_view press, release;
  Control control;
};
inline constexpr CraneControl kControls[] = {
    {"up_down", "up_up", {"m3", true, 56, 3.5f, "machine_down1"}},
    {"down_down", "down_up", {"m3", true, 138, 3.5f, "machine_down"}},
    {"left_down", "left_up", {"m1", false, -3.56f, 4, "machine_left"}},
    {"right_down", "right_up", {"m1", false, 2.31f, 4, "machine_left1"}},
};
// The rows by control: the arm's two ends of travel and the machine's.
inline constexpr const Control& kUp = kControls[0].control;
inline constexpr const Control& kDown = kControls[1].control;
inline constexpr const Control& kLeft = kControls[2].control;
inline constexpr const Control& kRight = kControls[3].control;

}  // namespace crane_controls

class buttons : public Component {
 public:
  PW_COMPONENT(buttons)
  // Two handlers per control, its press and its release: up_down / up_up, down_down / down_up,
  // left_down / left_up, right_down / right_up (the rows of the control table).
  static void Bind(ClassBuilder<buttons>& c);

  // Every frame: stops the crane at a place it reaches (held or after a tap), ends a tap's run.
  void Update() override;

  static constexpr float kTapSeconds = 0.3f;  // a press let go sooner is a tap
  static constexpr float kTapRail = 1.0f;     // scene units a tap moves the machine with no place ahead
  static constexpr float kTapArm = 20.0f;     // degrees a tap swings the arm with no place ahead
  static constexpr float kWobble = 0.18f;     // the swell of the leading control's wobble, scale units
  static constexpr float kWobbleTime = 0.45f; // seconds

  // Answers to presses the wrong way so far.
  int Refusals() const { return refusals_; }

 private:
  // One of the crane's two movements, the machine along its rail or the arm's swing, and the
  // control that drives it now (held, or running on after a tap).
  struct Drive {
    const crane_controls::CraneControl* row = nullptr;
    const crane_controls::Control* control = nullptr;
    float direction = 0;   // +1 towards the larger rail x or arm angle, -1 the other way
    bool held = false;     // the control is down
    bool running = false;  // let go after a tap, still moving
    bool met = false;      // this press met a place, or picked up or dropped a sheet
    bool stopped = false;  // stands at a place while still held
    bool free_run = false; // the tap had no place ahead: it runs a fixed way
    bool run_pending = false;  // let go this frame: runs on unless another control is pressed now
    double pressed_at = 0;
    float from = 0, last = 0;  // where the tap's run began; where it was last frame
    float ahead = -1;          // the way left to the next place last frame (not above 0: none ahead)
    const SceneObject* goal = nullptr;  // compared only, never followed
  };
  void Press(const crane_controls::CraneControl& row);
  void Release(const crane_controls::CraneControl& row);
  // Whether the control of the drive is still down (a control hidden while pressed hears no release).
  bool StillHeld(const Drive& d) const;
  Drive& DriveOf(const crane_controls::Control& c) { return c.swings ? arm_ : rail_; }
  // Where the movement stands (rail x or arm degrees), the goal now and the way left to its place
  // in the drive's direction (nullopt: no goal, so no place).
  float Value(const Drive& d) const;
  std::optional<crane_guide::Plan> PlanNow() const;
  std::optional<crane_guide::Plan> PlanNow(const SceneObject* goal) const;
  const SceneObject* GoalNow() const;
  std::optional<float> Ahead(const Drive& d, const std::optional<crane_guide::Plan>& plan) const;
  float Reached(const Drive& d) const;
  // The drive a press of the control would start now; and whether, from where its movement stands
  // (`value`), it would lead away from the place (or on past the place it stands at).
  Drive Fresh(const crane_controls::CraneControl& row) const;
  bool LeadsNowhere(const crane_controls::CraneControl& row, float value,
                    const std::optional<crane_guide::Plan>& plan) const;
  // Each control that leads nowhere now waits (drawn dimmed, offered to no finger).
  void MarkWaiting(const std::optional<crane_guide::Plan>& plan);
  void Halt(Drive& d);
  // A press the wrong way: nothing moves, the control that leads on wobbles and a soft sound plays.
  void Refuse(const std::optional<crane_guide::Plan>& plan);
  // Starts a let-go drive's run on to its place (or its fixed way), with its sound.
  void RunOn(Drive& d);
  Drive rail_, arm_;
  int refusals_ = 0;
  const crane_controls::CraneControl* refused_ = nullptr;  // the press held now moved nothing
};

}  // namespace pw
