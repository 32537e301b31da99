#pragma once
// The controller of painting (scene 10): the bicycle stands with the tyres and bottle chosen in
// assembly. The colour board pops in with seven colour buttons; a colour tap stores the colour in
// `cycles`, the board shrinks away and the painter comes into view with its hint. Holding the
// painter fades the bicycle's layer of that colour in (the `painter` component); when the layer is
// opaque (the painter raises `completed`) the painter goes and the style bar comes. A style tap
// grows that style on the bicycle, the stage celebrates and goes on to the next scene (the end
// screen).

#include <array>
#include <string_view>

#include "platform/component.h"
#include "shell/chosen_colour.h"
#include "platform/task.h"

namespace pw {

class painter;

// The style buttons s1 .. s7: the handler of each grows the style of its name on the bicycle.
inline constexpr std::array<std::string_view, 7> kPaintingStyles{"s1", "s2", "s3", "s4", "s5", "s6", "s7"};

class painting : public Component {
 public:
  PW_COMPONENT(painting)
  // Its handlers, fields and the scene objects its scripts name (painting.cpp, beside the tables).
  static void Bind(ClassBuilder<painting>& c);

  // The ad request, the painter and style bar put away, the chosen parts shown, then the board.
  void Start() override;

  ObjectRef painter;   // the painter object, with its `painter` component
  ObjectRef stylebar;  // the bar of seven style buttons

 private:
  // The whole stage: the colour buttons take taps 1 s after the start; 0.1 s after the colour is
  // complete the painter goes and the style bar comes; a style tap grows that style on the
  // bicycle and the bar goes at once; 1 s later the celebration, 2.5 s later the next scene.
  Task script();
  pw::painter& Painter() const;
  // A colour tap stores its code in `cycles`, sends the board away and brings the painter with
  // its hint 1.5 s later. No colour disables a button, so a second tap while the board shrinks
  // runs a second one: the later colour paints.
  Task Colour(int code);
};

}  // namespace pw
