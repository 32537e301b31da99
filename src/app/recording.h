#pragma once
// A recorded run (--record FILE) and its replay (--replay FILE): the replay writes the same trace,
// byte for byte, as the run that was recorded.
//
// The file is JSON Lines. The first line holds what makes the run repeatable:
//   {"pedalworks_recording":3,"build":"1.0.0","seed":1,"step":0.016666..,"scene":"0","headless":true,
//    "autoplay":0,"monkey":30.0,"seconds":-1.0,"until_scene":-1,"ads":"","settings":"memory",
//    "settings_start":{},"settings_rows":{},"lang":"en","date":20270101,"play_limit":-1,
//    "gate_seed":1734440036,"scenes":{"00_splash.json":"3f1c..","01_main_menu.json":"9a0e.."}}
// the format's version; the build (the program's version); the seed, the fixed step and the
// options that shape the run, as they were given (the players' options only say who played: a
// replay runs no player); where the settings lived and the values they held at the start ({} for
// a first launch), the keys holding rows apart ("settings_rows", absent in an older recording:
// none); the parent's language the run began in, the local date it began on (yyyymmdd: the daily
// play count depends on it), the play limit given for the run (-1: none given) and the seed of
// the grown-ups' gate; and the scene files the run read, in the order it first read them, each
// with a hash of its bytes (named from the scene folder, or by the path given for a scene file of
// its own). A replay is refused when one of those files has changed; a change to a scene the run
// never loaded leaves it playable. The first line is written when the run ends, since only then
// are its scenes known.
//
// Then, in frame order, one line for each thing that reached the world from outside during the
// run. `frame` is the number of frames the world had stepped when it came; the world takes it in
// its next frame:
//   {"frame":F,"pointer":1,"phase":"down","at":[x,y,z]}  a finger or the mouse (0) went down, moved
//                                                        or went up, in scene units
//   {"frame":F,"key":"escape","down":true}               the back key went down or up
//   {"frame":F,"log":"info","text":"..."}                a line logged from outside the game: by the
//                                                        built-in player or the window (its renderer)
//   {"frame":F,"draws":2}                                raw numbers the built-in player drew from the
//                                                        game's random numbers
//   {"frame":F,"quit":0}                                 the built-in player ended the run with this code
// and, last, {"frame":F,"end":0}: the frame the run stopped at and its exit code. A file without
// its last line (a run killed midway) is refused.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/output_file.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/world.h"

namespace pw {
class Settings;
}

namespace pw::app {

// The build a recording belongs to: the program's version.
std::string BuildId();
// A hash of a scene file's bytes (of "(missing)" when it cannot be read), 16 hex digits.
std::string SceneFileHash(const std::string& path);

class RunRecorder : public WorldListener {
 public:
  // What the run began with beside its options: the settings' values before the game wrote any,
  // the language the front end handed in and the local date.
  struct Start {
    std::map<std::string, int> settings;
    std::map<std::string, std::vector<std::vector<int>>> rows;
    std::string lang;
    int date = 0;
    uint64_t gate_seed = 0;  // the grown-ups' gate's own numbers (shell/parental_gate.h)
  };
  // Looks at `path` (output_file.h); the lines are kept in memory and written when the run ends,
  // the first line first. `scenes_dir` is the game's scene folder: a scene file read from it is
  // named from there.
  RunRecorder(World& world, const std::string& path, const Options& options, const Start& start,
              const std::string& scenes_dir);
  ~RunRecorder() override;
  OutputFile& File() { return file_; }

  // Around what the game does itself (its scene load at the start, each world step, its exit): a
  // line logged outside of these comes from the player or the front end, so the replay gives it
  // again without them.
  void GameTurn(bool on) { game_turn_ = on; }
  // Around the built-in player's turn in a frame: the numbers it draws and a quit it asks for are
  // its own, so the replay gives them again without it.
  void BeginPlayerTurn();
  void EndPlayerTurn();
  // Just before the world steps: the pointer events queued for the frame and the keys that changed.
  void BeforeStep();
  // The last line: where the run stopped and its exit code.
  void Finish();

  void OnLog(LogLevel level, const std::string& text) override;
  void OnSceneFileRead(const std::string& path) override;

 private:
  void Write(const std::string& line);
  World& world_;
  OutputFile file_;
  std::string scenes_dir_;
  std::unique_ptr<nlohmann::ordered_json> head_;  // the first line, written last with the scene files read
  std::string body_;                              // the lines after it, kept until the run ends
  bool game_turn_ = false;
  uint64_t draws_before_ = 0;
  bool quit_before_ = false;
  std::map<std::string, bool> keys_;
};

class RunReplay {
 public:
  // Reads a recording made with the scene files under `scenes_dir`. Returns the refusal in one
  // line naming the file and the line, or empty.
  std::string Load(const std::string& path, const std::string& scenes_dir);
  // The recorded run's options over the front end's own (window, trace, shots): no player runs,
  // the settings live in memory.
  void ApplyTo(Options& options) const;
  // The settings' values at the start of the recorded run.
  const std::map<std::string, int>& StartSettings() const { return settings_start_; }
  const std::map<std::string, std::vector<std::vector<int>>>& StartRows() const { return rows_start_; }
  // The local date (yyyymmdd) the recorded run began on: the replay plays on that day.
  int Date() const { return date_; }
  // The seed of the grown-ups' gate's numbers in the recorded run (a recording without one was
  // made headless, whose gate takes its seed from the run's).
  uint64_t GateSeed() const { return gate_seed_; }

  // Gives the world what came in this frame of the recorded run (the front end's own input is
  // dropped: the input comes from the file only).
  void BeforeStep(World& world);
  // At the exit: what came after the recorded run's last step (the window's closing line).
  void AtExit(World& world) { Give(world); }
  // The recorded run stopped at this frame.
  bool Over(const World& world) const { return world.Frame() >= end_frame_; }

 private:
  enum class Kind { kPointer, kKey, kLog, kDraws, kQuit };
  struct Line {
    int64_t frame = 0;
    Kind kind = Kind::kPointer;
    PointerEvent pointer{};
    bool down = false;  // the back key's
    LogLevel level = LogLevel::Info;
    uint64_t number = 0;  // draws, the exit code, or the logged line in texts_
  };

  // The lines of the frames up to this one.
  void Give(World& world);

  Options run_;
  std::map<std::string, int> settings_start_;
  std::map<std::string, std::vector<std::vector<int>>> rows_start_;
  int date_ = 0;
  uint64_t gate_seed_ = 0;
  std::vector<Line> lines_;
  std::vector<std::string> texts_;  // the logged lines
  size_t next_ = 0;
  int64_t end_frame_ = 0;
  std::map<std::string, bool> keys_;
};

}  // namespace pw::app
