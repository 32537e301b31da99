// The player and the grown-ups' gate: it cannot read the numbers, so when a gate comes up (the end
// screen's rating prompt asks one) it taps the X, as a child does, after a look. It never passes it.

#include "app/autoplay.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "shell/parental_gate.h"

namespace pw::app {

namespace {

constexpr int kLookFrames = 24;  // a child looks at the card for a moment before finding the X

class GateCloseMove : public AutoplayMove {
 public:
  bool Act(World& world, Finger& finger) override {
    if (!ParentalGate::Open(world)) {
      looked_ = 0;
      return false;
    }
    if (++looked_ < kLookFrames) return true;  // the gate covers everything else
    SceneObject* close = world.Find("gate_close");
    auto* shape = close ? close->Get<BoxShape2D>() : nullptr;
    if (!shape || world.GetSystem<PointerInput>().HitTest(shape->WorldBox().center) != shape) return true;
    finger.Tap(shape->WorldBox().center);
    looked_ = 0;
    return true;
  }

 private:
  int looked_ = 0;
};

}  // namespace

std::unique_ptr<AutoplayMove> MakeGateCloseMove() { return std::make_unique<GateCloseMove>(); }

}  // namespace pw::app
