#pragma once
// The controller of painting (scene 10): the bicycle stands with the tyres and bottle chosen in
// assembly. The colour board pops in with seven colour buttons; a colour tap stores the colour in
// `cycles`, the board shrinks away and the painter comes into view with its hint. Holding the
// painter fades the bicycle's layer of that colour in (the `painter` component); when the layer is
// opaque the painter goes and the style bar comes. A style tap grows that style on the bicycle,
// the stage celebrates and loads the end screen (scene 11).

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class painting : public Component {
 public:
  PW_COMPONENT(painting)
  static void Bind(ClassBuilder<painting>& c) {
    c.Field("painter", &painting::painter)
        .Field("stylebar", &painting::stylebar)
        .Sequence("white", &painting::white)
        .Sequence("brown", &painting::brown)
        .Sequence("yellow", &painting::yellow)
        .Sequence("blue", &painting::blue)
        .Sequence("green", &painting::green)
        .Sequence("purple", &painting::purple)
        .Sequence("skyblue", &painting::skyblue)
        .Handler("s1", &painting::s1)
        .Handler("s2", &painting::s2)
        .Handler("s3", &painting::s3)
        .Handler("s4", &painting::s4)
        .Handler("s5", &painting::s5)
        .Handler("s6", &painting::s6)
        .Handler("s7", &painting::s7)
        .Handler("gun", &painting::gun)
        .Handler("celebrations", &painting::celebrations)
        .Sequence("strt", &painting::strt)
        .Sequence("gun_action", &painting::gun_action)
        .Sequence("end", &painting::end);
  }

  // The ad request, the painter and style bar put away, the chosen parts shown, then the board.
  void Start() override;

  // The seven colour handlers: each stores its colour code in `cycles` (1 white .. 7 skyblue),
  // sends the board away and brings the painter with its hint 1.5 s later. None disables a
  // button, so a second tap while the board shrinks runs a second one: the later colour paints.
  Task white();
  Task brown();
  Task yellow();
  Task blue();
  Task green();
  Task purple();
  Task skyblue();

  // The style handlers: the style grows on the bicycle, the bar goes at once, then `end`.
  void s1();
  void s2();
  void s3();
  void s4();
  void s5();
  void s6();
  void s7();

  // Called by the painter when the colour is complete.
  void gun();
  void celebrations();

  // The colour buttons take taps 1 s after the start.
  Task strt();
  // 0.1 s after the colour is complete: the painter goes, the style bar comes.
  Task gun_action();
  // 1 s after the style tap the celebration; 2.5 s later the end screen.
  Task end();

  ObjectRef painter;   // the painter object, with its `painter` component
  ObjectRef stylebar;  // the bar of seven style buttons

 private:
  Task Colour(int code);
  void Style(int k);
};

}  // namespace pw
