// Two whole games side by side in one process: each with its own settings file, seed and trace,
// played by the built-in player from a first launch and stepped in turn, frame by frame. Each
// writes, byte for byte, the trace it writes when it runs alone, and keeps its own game state:
// the tyre and bottle its own seed picked.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "shell/game_manager.h"
#include "stages/assembly.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

struct Pick {
  int tyres = 0, bottles = 0;
};

class TwoGames : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("pw_two_games_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A headless run of one playthrough from a first launch: its own settings file and trace.
  app::Options Run(const std::string& name, uint64_t seed) const {
    app::Options o;
    o.headless = true;
    o.autoplay = 1;
    o.seed = seed;
    o.settings = (dir / (name + "_settings.json")).string();
    o.trace = (dir / (name + ".jsonl")).string();
    return o;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The tyre and bottle the player picked, as its trace says ("autoplay picks tyr3 and bottle_red").
  static Pick PickIn(const std::string& trace) {
    Pick p;
    size_t at = trace.find("autoplay picks ");
    if (at == std::string::npos) return p;
    const std::string line = trace.substr(trace.rfind('\n', at) + 1, trace.find('\n', at) - trace.rfind('\n', at) - 1);
    const std::string text = nlohmann::json::parse(line)["text"];
    for (const auto& t : assembly_chain::kTyres)
      if (text.find(" " + std::string(t.handler) + " ") != std::string::npos) p.tyres = t.value;
    for (const auto& b : assembly_chain::kBottles)
      if (text.ends_with(" " + std::string(b.handler))) p.bottles = b.value;
    return p;
  }

  fs::path dir;
};

TEST_F(TwoGames, SteppedInTurnEachWritesTheTraceItWritesAloneAndKeepsItsOwnChoices) {
  const uint64_t seeds[2] = {2, 3};  // tyr1 and yellow_b, tyr2 and blue_b
  std::string alone[2];
  for (int k = 0; k < 2; ++k) {
    app::Game game(Run("alone" + std::to_string(k), seeds[k]));
    ASSERT_EQ(game.Start(), "");
    while (game.Step()) {
    }
    ASSERT_EQ(game.Finish(), 0);
    alone[k] = Read(Run("alone" + std::to_string(k), seeds[k]).trace);
  }
  const Pick picked[2] = {PickIn(alone[0]), PickIn(alone[1])};
  ASSERT_GT(picked[0].tyres, 0) << "the player built a bicycle";
  ASSERT_TRUE(picked[0].tyres != picked[1].tyres || picked[0].bottles != picked[1].bottles)
      << "the two seeds pick different parts";

  std::unique_ptr<app::Game> games[2];
  for (int k = 0; k < 2; ++k) {
    games[k] = std::make_unique<app::Game>(Run("side" + std::to_string(k), seeds[k]));
    ASSERT_EQ(games[k]->Start(), "");
  }
  bool running[2] = {true, true};
  while (running[0] || running[1])
    for (int k = 0; k < 2; ++k)
      if (running[k]) running[k] = games[k]->Step();
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE("game " + std::to_string(k));
    EXPECT_EQ(games[k]->Finish(), 0);
    const std::string side = Read(Run("side" + std::to_string(k), seeds[k]).trace);
    ASSERT_GT(side.size(), 10000u) << "a whole game's trace";
    EXPECT_NE(side.find("\"name\":\"end\""), std::string::npos) << "the player reached the end screen";
    if (side != alone[k]) {
      size_t at = 0;
      while (at < side.size() && at < alone[k].size() && side[at] == alone[k][at]) ++at;
      const size_t from = side.rfind('\n', at) == std::string::npos ? 0 : side.rfind('\n', at) + 1;
      ADD_FAILURE() << "side by side the trace parts from the lone run at byte " << at << ", in the line\n"
                    << side.substr(from, side.find('\n', at) - from) << "\nagainst\n"
                    << alone[k].substr(from, alone[k].find('\n', from) - from);
    }
    const GameManager& state = GameManager::Instance(games[k]->world());
    EXPECT_EQ(state.tyres, picked[k].tyres) << "its own world's tyre";
    EXPECT_EQ(state.bottles, picked[k].bottles) << "its own world's bottle";
    EXPECT_GT(state.cycles, 0) << "it painted its bicycle";
  }
  EXPECT_NE(&GameManager::Instance(games[0]->world()), &GameManager::Instance(games[1]->world()));
}

}  // namespace
}  // namespace pw
