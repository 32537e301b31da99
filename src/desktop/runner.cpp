#include "desktop/runner.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/front_end.h"
#include "app/game.h"
#include "app/options.h"
#include "app/recording.h"

namespace pw::app {

int Main(int argc, char** argv) {
  Options options;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (auto error = ParseOptions(args, options)) {
    std::fprintf(stderr, "%s\n", RefusalText(*error).c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(Usage().c_str(), stdout);
    return 0;
  }

  std::unique_ptr<RunReplay> replay;
  if (!options.replay.empty()) {
    replay = std::make_unique<RunReplay>();
    if (std::string error = replay->Load(options.replay, ScenesDir()); !error.empty()) {
      std::fprintf(stderr, "%s\n", RefusalText(error).c_str());
      return 2;
    }
    replay->ApplyTo(options);
  }
  Game game(options, std::move(replay));
  if (std::string error = game.Start(); !error.empty()) {
    std::fprintf(stderr, "%s\n", RefusalText(error).c_str());
    return 2;
  }
  if (options.headless) {
    while (game.Step()) {
    }
    return game.Finish();
  }
  std::string why;
  const SdlFrontEnd* sdl = FindSdlFrontEnd(why);
  if (!sdl) {
    std::fprintf(stderr, "pedalworks: cannot open a window: %s; run headless with: pedalworks --headless ...\n",
                 why.c_str());
    game.Finish();
    return 1;
  }
  int code = sdl->run_window(game.world(), options, [&] { return game.Step(); });
  int game_code = game.Finish();
  return code != 0 ? code : game_code;
}

}  // namespace pw::app
