#pragma once
// Pieces of the window loop that are plain arithmetic, kept apart so they can be checked without
// a display.

#include <string_view>

namespace pw::app {

// How many fixed 1/60 s game steps a displayed frame runs, from the real time that passed.
// The game thus plays at the same speed on a 60 Hz and a 144 Hz display: at 144 Hz most frames
// run no step or one, at 60 Hz one each. After a stall (the app was in the background, a slow
// frame) it runs at most kMaxSteps and forgets the rest, so the game never takes a giant step and
// never races to catch up.
class FrameClock {
 public:
  static constexpr int kMaxSteps = 5;
  // `real_seconds` since the last call; negative or NaN counts as 0.
  int Advance(double real_seconds);
  // Forget the time owed (the window was minimised and comes back).
  void Reset() { owed_ = 0; }
  double Owed() const { return owed_; }

 private:
  double owed_ = 0;  // real seconds not yet turned into steps: under one step (a hair below 0 after a snap)
};

struct WindowSize {
  int w, h;
};
// The window's first size: 1280x720, or on a smaller usable screen area the largest 16:9 size
// that fits in it.
WindowSize StartSize(int screen_w, int screen_h);

// Whether a GL_RENDERER string names one of Mesa's drivers that draw on the CPU.
bool IsSoftwareGlRenderer(std::string_view gl_renderer);

}  // namespace pw::app
