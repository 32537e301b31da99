#pragma once
// The main menu's controller (scene 1). Its intro `Strt` slides the bicycle `Cycle` and the play
// button in from the sides (the garage `garage_door` comes in beside the play button) and drops
// the rate button onto the floor; it is over 3.25 s after the scene starts. `play` leaves for the
// loading screen 1.2 s later, intro or not; `rate` asks the grown-ups' gate and, after a pass,
// opens the game's store page. A tap on the garage rolls its door up and opens the garage, where
// the bicycles the child has made stand.

#include <array>
#include <string>

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class main_menu : public Component {
 public:
  PW_COMPONENT(main_menu)
  static void Bind(ClassBuilder<main_menu>& c) {
    c.Field("StoreLink", &main_menu::StoreLink)
        .Handler("play", &main_menu::play)
        .Forward()
        .Handler("rate", &main_menu::rate)
        .Leaves()
        .Handler("garage", &main_menu::garage)
        .Aside()
        .Sequence("Door", &main_menu::Door)
        .Sequence("Strt", &main_menu::Strt)
        .Sequence("W8", &main_menu::W8)
        .UsesEach(std::array{"Cycle", "play", "rate"})
        .UsesEach(std::array{"cycle_s", "play_s", "rate_s"}, ObjectKind::Sound);
  }

  // Removes a bicycle `cycle` left over from the last playthrough, then starts the intro.
  void Start() override;
  void play();
  void rate();
  void garage();
  Task Strt();
  // The garage's door rolls up (0.6 s), then the garage opens.
  Task Door();
  // Waits 1.2 s, then loads scene 2. A second tap starts a second one; the first load ends both.
  Task W8();

  // The game's page in the app store, set per build in the scene.
  std::string StoreLink = "https://store.pedalworks.example/app";
};

}  // namespace pw
