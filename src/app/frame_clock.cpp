// The window's pacing of fixed steps against real time, apart from any display library so the
// browser front end paces its frames the same way.

#include <cmath>

#include "app/front_end.h"
#include "app/frame_clock.h"

namespace pw::app {

namespace {
// A frame of a 60 Hz display comes 16.6 or 16.8 ms apart; within this of a whole number of
// steps it counts as exactly that, so jitter does not turn one step into none and then two.
constexpr double kVsyncSnap = 0.0005;
}  // namespace

int FrameClock::Advance(double real_seconds) {
  if (!(real_seconds > 0)) real_seconds = 0;
  owed_ += real_seconds;
  double steps = owed_ / kFixedStep;
  double whole = std::round(steps);
  if (std::fabs(owed_ - whole * kFixedStep) < kVsyncSnap) steps = whole;
  int n = static_cast<int>(std::floor(steps));
  if (n > kMaxSteps) {
    owed_ = 0;
    return kMaxSteps;
  }
  // A snapped step leaves a sliver of debt (under kVsyncSnap) that the next frames pay back, so
  // game time keeps exactly to real time in the long run.
  owed_ -= n * static_cast<double>(kFixedStep);
  return n;
}

}  // namespace pw::app
