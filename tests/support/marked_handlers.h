#pragma once
// The handlers a small screen's buttons call, marked in the class table as a screen marks its
// own: one stays in the game, one leaves it, one is the way forward and one leads off the round
// to a scene aside.

#include "platform/component.h"

namespace pw::testing {

class MarkedHandlers : public Component {
 public:
  PW_COMPONENT(MarkedHandlers)
  static void Bind(ClassBuilder<MarkedHandlers>& c) {
    c.Handler("stay", &MarkedHandlers::stay)
        .Handler("away", &MarkedHandlers::stay)
        .Leaves()
        .Handler("onward", &MarkedHandlers::stay)
        .Forward()
        .Handler("door", &MarkedHandlers::stay)
        .Aside();
  }
  void stay() {}
};

}  // namespace pw::testing
