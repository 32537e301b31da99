#pragma once
// The parents' corner (the scene "parents"), reached from the grown-ups' button of the main menu
// or of the rest scene, through the grown-ups' gate. It holds what a parent sets (music, sounds,
// the daily play-time limit, the language of the words), the ways out of the game that a parent
// may want (the privacy page, the store's rating prompt, more games) and three lines on what the
// game does. Every setting is kept at once and honoured at once; `back` goes to the main menu
// (or, with the day's play used up, the rest scene).
//
// Its buttons are TapButtons on the corner's object; each button's words (LocalText) say the
// setting as it stands and change with it:
//   music, sounds   on or off
//   limit           no limit, 15, 30 or 60 minutes, in turn
//   language        the next of the six languages, each named in its own words
//   garage          clears the garage, behind a confirmation: the first tap asks ("Sure? Tap
//                   again") for a few seconds, the second clears; with nothing in the garage it
//                   says so and takes no taps
//   privacy, rate, more_games, back

#include <string>

#include "platform/component.h"

namespace pw {

class parents_corner : public Component {
 public:
  PW_COMPONENT(parents_corner)
  static void Bind(ClassBuilder<parents_corner>& c) {
    c.Field("PrivacyPolicyLink", &parents_corner::PrivacyPolicyLink)
        .Field("MoreGamesLink", &parents_corner::MoreGamesLink)
        .Handler("music", &parents_corner::music)
        .Handler("sounds", &parents_corner::sounds)
        .Handler("limit", &parents_corner::limit)
        .Handler("language", &parents_corner::language)
        .Handler("privacy", &parents_corner::privacy)
        .Leaves()
        .Handler("rate", &parents_corner::rate)
        .Leaves()
        .Handler("more_games", &parents_corner::more_games)
        .Leaves()
        .Handler("clear_garage", &parents_corner::clear_garage)
        .Handler("back", &parents_corner::back);
  }

  void Start() override { Show(); }
  // Lets an unanswered question of the garage button lapse.
  void Update() override;

  void music();
  void sounds();
  void limit();
  void language();
  void privacy();
  void rate();  // the store's rating prompt (the Reveiwrequest on the object `review`)
  void more_games();
  void clear_garage();
  void back();

  // Seconds the garage button waits for the second tap.
  static constexpr double kSureSeconds = 4;

  std::string PrivacyPolicyLink = "https://pedalworks.example/privacy";
  std::string MoreGamesLink = "https://store.pedalworks.example/developer";

 private:
  // Each button's words from the settings as they stand.
  void Show();
  bool asked_ = false;  // the garage button asks whether to clear
  double asked_at_ = 0;
};

// The grown-ups' button of a screen (the main menu, the rest scene): asks the gate, and after a
// pass opens the parents' corner.
class ParentsButton : public Component {
 public:
  PW_COMPONENT(ParentsButton)
  static void Bind(ClassBuilder<ParentsButton>& c) { c.Handler("parents", &ParentsButton::parents).Leaves(); }
  void parents();
};

}  // namespace pw
