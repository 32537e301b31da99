#pragma once
// The paint gun's gauge: a bar on the gun that fills from its left end as the colour goes on,
// empty when a colour is chosen and full exactly when it is complete (the gun's `count` against
// paint::kDone). It shows only while a colour is being painted.
//
// Its object is the empty slot; `fill` is the bar inside it, as wide as the slot's inside.

#include "platform/component.h"

namespace pw {

class paint_gauge : public Component {
 public:
  PW_COMPONENT(paint_gauge)
  static void Bind(ClassBuilder<paint_gauge>& c) {
    c.Field("gun", &paint_gauge::gun).Field("fill", &paint_gauge::fill).Field("width", &paint_gauge::width);
  }

  void Update() override;

  ObjectRef gun, fill;
  float width = 1.33f;  // scene units of the full bar
};

}  // namespace pw
