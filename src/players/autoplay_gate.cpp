// The player and the grown-ups' gate. In front of the parents' notice the player stands in for
// the parent who set the device up: after a look it reads the four numbers and taps their keys,
// one a moment after the other. In front of a way out of the game (a link, the store, the
// parents' corner) it does what a child does: it taps the X after a look, and never passes.

#include <string_view>

#include "players/autoplay.h"
#include "platform/world.h"
#include "shell/parental_gate.h"

namespace pw::app {

namespace {

constexpr int kLookFrames = 24;  // a look at the card before the first tap
constexpr int kKeyFrames = 12;   // and between two keys
constexpr std::string_view kGrownUpsOwn = "parents' notice";

class GateMove : public AutoplayMove {
 public:
  bool Act(World& world, Finger& finger) override {
    ParentalGate* gate = ParentalGate::Open(world);
    if (!gate) {
      looked_ = 0;
      return false;
    }
    if (++looked_ < kLookFrames) return true;  // the gate covers everything else
    const bool pass = gate->What() == kGrownUpsOwn;
    const std::string target = pass ? "gate_key" + std::to_string(gate->Answer()[gate->Progress()]) : "gate_close";
    const std::optional<TouchTarget> key = finger.Sees(target);
    if (!key) return true;
    finger.Tap(key->middle);
    looked_ = kLookFrames - kKeyFrames;
    return true;
  }

 private:
  int looked_ = 0;
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeGateMove() { return std::make_unique<GateMove>(); }

}  // namespace pw::app
