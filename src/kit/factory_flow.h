#pragma once
// The factory's order: the scenes a launch and a round go through, by name, from the splash to
// the end screen, and the scenes reached off it by name (the paint gun workshop, the garage). It says which
// scene follows which, which of them count as the day's play, which screen ends a round, and
// where home and a new round begin. Stages go on with kit::CelebrateThenNext; the screens, the
// players, the play clock, the ads and the web page ask here. Scene files and the command line
// keep their indices (`--scene 5`), but nothing outside this table reads an order from them.
//
// Each world has a flow of its own, the game's until someone changes it (a test puts a stage of
// its own into the order).

#include <string>
#include <string_view>
#include <vector>

namespace pw {
class World;
}  // namespace pw

namespace pw::kit {

enum class FlowRole {
  kLaunch,      // the first scene of a launch (the splash)
  kHome,        // the main menu: home, the back key and the end screen's home lead there
  kRoundStart,  // the first scene of a round: the menu's play and the end screen's replay
  kStage,       // a machine of the factory, which the child plays
  kRoundEnd,    // the screen that ends a round (the bicycle on its podium)
  kAside,       // reached by name, off the order (the paint gun workshop, the garage); nothing follows it
};

struct FlowScene {
  std::string name;
  FlowRole role;
  bool play;  // its time counts as the day's play
};

class FactoryFlow {
 public:
  // The game's own order.
  FactoryFlow();
  explicit FactoryFlow(std::vector<FlowScene> scenes) : scenes_(std::move(scenes)) {}

  // The flow of that world: the game's own until it is changed.
  static FactoryFlow& Of(World& world);

  // The scene after `scene` in the order; empty after the last one, for a scene aside and for a
  // scene the flow does not know.
  std::string_view Next(std::string_view scene) const;
  bool CountsAsPlay(std::string_view scene) const;
  bool EndsRound(std::string_view scene) const { return Is(scene, FlowRole::kRoundEnd); }
  bool IsStage(std::string_view scene) const { return Is(scene, FlowRole::kStage); }
  // A scene of the order, from the splash to the end screen (not one aside, nor one unknown).
  bool InOrder(std::string_view scene) const;
  // The first scene of that role in the order; empty if there is none.
  std::string_view First(FlowRole role) const;
  std::string_view Home() const { return First(FlowRole::kHome); }
  std::string_view RoundStart() const { return First(FlowRole::kRoundStart); }

  // Puts `scene` into the order right after `after`; false (and nothing changes) when `after`
  // is not in the order or the flow has a scene of that name already.
  bool InsertAfter(std::string_view after, FlowScene scene);
  // The order, then the scenes aside.
  const std::vector<FlowScene>& Scenes() const { return scenes_; }

 private:
  const FlowScene* Find(std::string_view scene) const;
  bool Is(std::string_view scene, FlowRole role) const;
  std::vector<FlowScene> scenes_;
  // Where the scene asked for last stands: the play clock and the players ask for the scene
  // being played every frame.
  mutable size_t last_found_ = 0;
};

}  // namespace pw::kit
