#pragma once
// The controller of the paint gun workshop (the scene named "paint_gun", reached from the end
// screen): the bicycle the child built stands with its tyres, bottle and paint colour, and the
// child repaints it with the paint gun (`paint`, on `gun`) as often as they like. Every finished
// colour is celebrated. The home button (a HomeHold, held as on every stage: the child is in the
// middle of painting) goes back to the main menu; so does the back key here (a BackKeyToMenu in
// the scene).

#include "platform/component.h"

namespace pw {

class paint_gun : public Component {
 public:
  PW_COMPONENT(paint_gun)
  // Its field and the scene objects it names (paint_gun.cpp, beside the tables).
  static void Bind(ClassBuilder<paint_gun>& c);

  // The chosen parts, then the painted colour as the layer on top; its button is not live.
  void Start() override;
  // Watches the paint gun: when a colour's flags all go off, the colour is complete.
  void Update() override;

  ObjectRef gun;  // the object carrying `paint`

 private:
  bool was_painting_ = false;
  bool spraying_ = false;
};

}  // namespace pw
