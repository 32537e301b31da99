#pragma once
// The daily play time. Seconds of play (game time, which stands still under an ad) are counted in
// the scenes the factory's order counts as play (kit/factory_flow.h: from the loading screen to
// the end screen, and the paint gun workshop), and kept in the settings store with the day they
// belong to ("PlayDay" as yyyymmdd, "PlaySeconds"), so a relaunch goes on from the same count.
// The count starts again at 0 on a new local day.
//
// The count reaches the settings file at a scene change, when the front end puts the game away
// (System::OnPause) and at the quit, and at most every kKeepEvery seconds of play between them: a
// phone's storage sees a write a scene, not one every few seconds, and a kill loses at most that.
// A stored day later than today (the device's clock was put back) counts as a day whose play is
// used up, and so does a stored limit that is none of the corner's choices.
//
// When the day's play reaches the limit (shell/parent_settings.h, or the run's own --play-limit),
// the stage in progress plays to its end; the next scene it asks for, and any scene after it
// other than the splash and the parents' corner, is the rest scene "closed" instead.
//
// The game reads no clock: the front end hands in a function that gives today's local date as
// yyyymmdd (tests hand in their own).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/system.h"

namespace pw {

class World;

inline constexpr const char* kPlayDayKey = "PlayDay";
inline constexpr const char* kPlaySecondsKey = "PlaySeconds";
inline constexpr const char* kClosedScene = "closed";
inline constexpr const char* kCornerScene = "parents";

class PlayClock : public System {
 public:
  explicit PlayClock(World& world) : world_(world) {}

  // Starts the count in `world`: `today` gives the local date (yyyymmdd); `limit_minutes`, when
  // given, is this run's limit in place of the stored one (0: none).
  static PlayClock& Start(World& world, std::function<int()> today, std::optional<int> limit_minutes = {});

  void LateUpdate() override;
  void OnPause() override { Keep(); }

  // Seconds of play between two writes of the count while a scene goes on.
  static constexpr int kKeepEvery = 30;

  // Today's local date (yyyymmdd) as the front end gave it; 0 when it gave no clock.
  int Today();
  // Seconds of play today, the limit in seconds (0: none), and whether it has been reached.
  double PlayedToday();
  int LimitSeconds();
  bool LimitReached();

 private:
  void Roll();  // a new day starts the count again
  void Keep();  // writes the day and the count (whole seconds) when they have moved
  std::string Redirect(const std::string& request);
  bool CountsAsPlay();  // the scene the world is in

  World& world_;
  std::function<int()> today_;
  std::optional<int> limit_override_;
  int day_ = 0;
  // When the date was last asked for (run time): the front end's clock is asked a few times a
  // second, not every frame; midnight is seen within a quarter second.
  double asked_at_ = -1;
  double seconds_ = 0;
  int kept_day_ = 0, kept_ = -1;  // what the settings hold
  // The factory's order is asked once a scene, not every frame.
  uint64_t play_loads_ = 0;
  bool play_ = false;
};

}  // namespace pw
