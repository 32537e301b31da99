#pragma once
// What the runner needs of a front end that shows the game: the desktop window and the screenshot
// writer. The game steps in fixed 1/60 s frames; a front end only presents the world's state.

#include <functional>
#include <memory>
#include <string>

#include "app/options.h"

namespace pw {
class World;
}

namespace pw::app {

inline constexpr float kFixedStep = 1.0f / 60.0f;

// Plays in a window until `step` returns false (the game quit) or the window is closed. `step`
// advances the game by one fixed frame; the window calls it as often as real time asks (at most a
// few times after a stall) and draws after. Returns the process exit code; when there is no
// display, prints one line saying so and how to run headless, and returns non-zero.
int RunWindow(World& world, const Options& options, const std::function<bool()>& step);

// Writes a PNG of the frame at every scene start + 1 s and at exit, drawn with the software
// renderer into an offscreen surface (no display needed). Call AfterStep after every frame.
class ShotWriter {
 public:
  virtual ~ShotWriter() = default;
  virtual void AfterStep() = 0;
  virtual void AtExit() = 0;
};
std::unique_ptr<ShotWriter> MakeShotWriter(World& world, const std::string& dir);

// The SDL front end as a table, so that the program can bring it in only when a window or a
// screenshot is wanted: a headless run then never loads SDL and the libraries behind it.
struct SdlFrontEnd {
  int (*run_window)(World&, const Options&, const std::function<bool()>&);
  std::unique_ptr<ShotWriter> (*make_shot_writer)(World&, const std::string&);
};
// The table of the front end linked into this binary (defined with the window).
const SdlFrontEnd& LinkedSdlFrontEnd();
// The SDL front end of this program: linked in (tests) or loaded beside the program on first use.
// nullptr, with the reason in `error`, when it cannot be had.
const SdlFrontEnd* FindSdlFrontEnd(std::string& error);

}  // namespace pw::app
