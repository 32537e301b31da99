#pragma once
// An answer to a touch on a button whose turn has not come yet (one of a chain that comes alive
// one at a time, as assembly's part buttons do): the button that is live now gives a short wobble
// and a soft sound plays, so the child sees where to go instead of wondering whether the touch
// counted. A touch on the live button itself, or anywhere else, is no business of this one.

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace pw {

class OutOfTurn : public Component {
 public:
  PW_COMPONENT(OutOfTurn)
  static void Bind(ClassBuilder<OutOfTurn>& c) {
    c.Field("buttons", &OutOfTurn::buttons).Field("sound", &OutOfTurn::sound);
  }

  // Looks at each new press: on one of `buttons` that takes no taps, the live one answers.
  void Update() override;

  static constexpr float kWobble = 0.18f;       // the largest swell of the shake, in scale units
  static constexpr float kWobbleTime = 0.45f;   // seconds

  std::vector<ObjectRef> buttons;  // the chain, in any order
  ObjectRef sound;                 // a sound object, played softly at each answer

  // How many answers were given (a touch out of turn while one of the chain was live).
  int Answers() const { return answers_; }

 private:
  ObjectId pressed_;
  int answers_ = 0;
};

}  // namespace pw
