#pragma once
// The controller of metal delivery (scene 3): the truck brings four sheets, the child lifts them
// one by one with the crane onto the conveyor, then taps `next` and the sheets roll off to the
// press, the next scene.
//
// The crane's pick-up and drop live in collision_script (on the grabber, which tells each drop
// with its event `dropped`), its four hold controls in buttons; this controller runs the intro,
// hides the controls while it places each dropped sheet on the conveyor and rolls them out.

#include <array>
#include <string_view>

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

// The four sheets, in the order the crane lifts them (sheet k is the one ending in k).
inline constexpr std::array<std::string_view, 4> kMetalSheets{"metal1", "metal2", "metal3", "metal4"};

namespace metal_delivery_steps {

// Where each dropped sheet comes to rest on the conveyor, in the frame of `metal_delivery`, and
// what follows its placement: the next sheet's collider is switched on, or (after the last one)
// the `next` button appears.
struct Placement {
  std::string_view sheet;
  float first_wait;  // seconds after the drop; the first sheet waits a little longer
  float x, y;
  std::string_view next_sheet;  // empty after the fourth sheet
};
inline constexpr std::array<Placement, 4> kPlacements{{
    {kMetalSheets[0], 0.5f, 1.55f, -1.7f, kMetalSheets[1]},
    {kMetalSheets[1], 0.1f, 2.33f, -1.71f, kMetalSheets[2]},
    {kMetalSheets[2], 0.1f, 3.12f, -1.69f, kMetalSheets[3]},
    {kMetalSheets[3], 0.1f, 3.94f, -1.7f, {}},
}};

}  // namespace metal_delivery_steps

class metal_delivery : public Component {
 public:
  PW_COMPONENT(metal_delivery)
  // Its handlers, fields and the scene objects its scripts name (metal_delivery.cpp, beside the tables).
  static void Bind(ClassBuilder<metal_delivery>& c);

  // The controls stay hidden through the intro; the child may drive the crane 9.7 s in.
  void Start() override;

  // Hides the four crane controls (a control hidden while held sends no release).
  void Fals();
  // The conveyor rollers w1, w2 turn until `stop`.
  void rotate();
  void stop();

  // Sheets delivered so far, 0 to 4.
  int Count() const { return count_; }

  // The crane controls, shown and hidden as a group.
  ObjectRef up, down, right, left;

 private:
  // The whole stage: the intro, the four sheets placed as they are dropped, then the roll-out at
  // the tap on `next`.
  Task script();
  Task Strt();
  Task Place(int sheet);
  Task final_action();
  void ShowControls(bool shown);

  int count_ = 0;
};

}  // namespace pw
