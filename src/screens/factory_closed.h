#pragma once
// The rest scene ("closed"): the day's play has reached the limit a parent set. A calm picture
// of the factory asleep, "The factory is closed. See you tomorrow!", and the grown-ups' button
// (ParentsButton) to the parents' corner: only the gate leads on from here. When the limit no
// longer holds (a new day has begun, or the limit was lifted), the scene goes on to the main menu
// by itself.

#include "platform/component.h"

namespace pw {

class factory_closed : public Component {
 public:
  PW_COMPONENT(factory_closed)
  static void Bind(ClassBuilder<factory_closed>&) {}
  void Update() override;

 private:
  bool left_ = false;
};

}  // namespace pw
