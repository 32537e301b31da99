#pragma once
// The end screen's gift: a button that asks for a rewarded video. It is there only while a video
// can show; otherwise the child would tap it and get no answer, so it is not shown at all. The
// component watches from an object of its own and switches the button's object (`gift`) on and off.

#include "platform/component.h"

namespace pw {

class GiftButton : public Component {
 public:
  PW_COMPONENT(GiftButton)
  static void Bind(ClassBuilder<GiftButton>& c) { c.Field("gift", &GiftButton::gift); }

  void Start() override { Update(); }
  void Update() override;

  ObjectRef gift;
};

}  // namespace pw
