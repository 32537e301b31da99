#pragma once
// The controller of assembly (scene 8): the child builds the bicycle with 15 taps. A bar of part
// buttons slides in along the bottom and its buttons come alive one at a time; each tap pops one
// part of the bicycle into place. After seven parts the next button swaps the first set of buttons
// for a second set of five. The last of them brings in a bar of five tyres: the tapped style goes
// on both wheels, the tyre bar leaves and a bar of five bottles comes in; the tapped bottle goes
// into the cage, the stage celebrates and the next scene is loaded.
//
// The tyre and the bottle choice each lock at the first tap: a second tap on the same bar changes
// nothing (its buttons are switched off, and the script waits for each bar once).
//
// The only writer of the game state's `tyres` (0 at scene start, then 1 to 5) and `bottles`
// (1 to 5, kept from an earlier game until a bottle is tapped).

#include <array>
#include <string_view>

#include "kit/celebrate.h"
#include "platform/component.h"
#include "platform/task.h"

namespace pw {

namespace assembly_chain {

// What marks the button that comes alive after a part tap.
enum class Mark { Wobble, Breathe, NextButton };

// One tap of the part chain, in the order the child meets them: the button (and its handler), the
// part it pops in, and the button that is live after it. The part numbers do not follow the
// button numbers, and there is no button 11.
struct PartStep {
  std::string_view button, part, next;
  Mark mark;
};
inline constexpr std::array<PartStep, 11> kParts{{
    {"btn1", "c1", "btn2", Mark::Wobble},
    {"btn2", "c2", "btn3", Mark::Wobble},
    {"btn3", "c3", "btn4", Mark::Wobble},
    {"btn4", "c17", "btn5", Mark::Wobble},
    {"btn5", "c5", "btn6", Mark::Wobble},
    {"btn6", "c6", "btn7", Mark::Wobble},
    {"btn7", "c8", "next_btn", Mark::NextButton},
    {"btn9", "c11", "btn10", Mark::Breathe},
    {"btn10", "c10", "btn12", Mark::Wobble},
    {"btn12", "c12", "btn8", Mark::Wobble},
    {"btn8", "c4", "btn13", Mark::Wobble},
}};

// The first set, hidden by the swap, and the second set in the order it pops in.
inline constexpr std::array<std::string_view, 7> kFirstSet{"btn1", "btn2", "btn3", "btn4", "btn5", "btn6", "btn7"};
inline constexpr std::array<std::string_view, 5> kSecondSet{"btn8", "btn9", "btn10", "btn12", "btn13"};

// A choice on the tyre or bottle bar: the handler (also the name of its button), the objects
// it pops in on the bicycle, and the value stored in the game state.
struct Choice {
  std::string_view handler;
  std::array<std::string_view, 2> shows;  // the second is empty for a bottle
  int value;
};
inline constexpr std::array<Choice, 5> kTyres{{
    {"tyr1", {"t1", "t11"}, 1},
    {"tyr2", {"t2", "t22"}, 2},
    {"tyr3", {"t3", "t33"}, 3},
    {"tyr4", {"t4", "t44"}, 4},
    {"tyr5", {"t5", "t55"}, 5},
}};
inline constexpr std::array<Choice, 5> kBottles{{
    {"red_b", {"b1", {}}, 1},
    {"white_b", {"b2", {}}, 2},
    {"green_b", {"b3", {}}, 3},
    {"blue_b", {"b4", {}}, 4},
    {"yellow_b", {"b5", {}}, 5},
}};

// The handler names of a choice bar, in the order of its table: what the script waits for.
template <size_t N>
constexpr std::array<std::string_view, N> HandlersOf(const std::array<Choice, N>& choices) {
  std::array<std::string_view, N> names{};
  for (size_t k = 0; k < N; ++k) names[k] = choices[k].handler;
  return names;
}
inline constexpr auto kTyreHandlers = HandlersOf(kTyres);
inline constexpr auto kBottleHandlers = HandlersOf(kBottles);

}  // namespace assembly_chain

class assembly : public Component {
 public:
  PW_COMPONENT(assembly)
  // Every button's handler is one the script waits for: the part buttons btn1 .. btn10, btn12
  // (the rows of the part chain), the next button, the last part button btn13, and the tyre
  // and bottle buttons.
  static void Bind(ClassBuilder<assembly>& c) {
    for (const assembly_chain::PartStep& step : assembly_chain::kParts) c.Awaited(step.button);
    for (std::string_view tyre : assembly_chain::kTyreHandlers) c.Awaited(tyre);
    for (std::string_view bottle : assembly_chain::kBottleHandlers) c.Awaited(bottle);
    c.Awaited("next_btn").Awaited("btn13");
    // The objects the script names: the bars, every button and what it pops in.
    c.UsesEach(std::array{"lower_bar", "tyr_bar", "bottle_bar"}).Uses("next_btn", ObjectKind::Sprite);
    for (const assembly_chain::PartStep& step : assembly_chain::kParts)
      c.Uses(step.button, ObjectKind::TapButton).Uses(step.part).Uses(step.next, ObjectKind::TapButton);
    c.UsesEach(assembly_chain::kFirstSet).UsesEach(assembly_chain::kSecondSet);
    for (const auto* bar : {&assembly_chain::kTyres, &assembly_chain::kBottles})
      for (const assembly_chain::Choice& choice : *bar)
        c.Uses(choice.handler, ObjectKind::TapButton).UsesEach(choice.shows);
    kit::BindCelebrations(c);
  }

  // Asks for the stage-start ad, sets `tyres` to 0 and starts the script.
  void Start() override;

  // Whether the tyre or bottle choice has been made in this scene.
  bool TyreChosen() const { return tyre_chosen_; }
  bool BottleChosen() const { return bottle_chosen_; }

 private:
  // The whole stage: the bar slides in, the part chain tap by tap (with the swap of button sets
  // at the next button), the tyre bar at btn13, one tyre, one bottle, the celebration.
  Task script();
  Task strt();
  // The first set of part buttons makes way for the second.
  Task next_btn_action();
  // A part tap: the button switches itself off and stands still, its part pops in, and the next
  // button comes alive with its mark.
  void Part(const assembly_chain::PartStep& step);
  void Tyre(const assembly_chain::Choice& choice);
  void Bottle(const assembly_chain::Choice& choice);

  bool tyre_chosen_ = false;
  bool bottle_chosen_ = false;
};

}  // namespace pw
