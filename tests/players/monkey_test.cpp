// The random player and the same-seed promise: a run is a function of its seed and its input, so
// two runs with one seed write the same trace, byte for byte, and another seed plays otherwise.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/compiler.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int code;
  std::string trace;
};

// One headless run in a folder of the test's own, with the settings kept in memory.
GameRun Pedalworks(const std::string& args, const std::string& tag) {
  fs::path dir = fs::temp_directory_path() / ("pw_monkey_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path trace = dir / (tag + ".jsonl");
  fs::remove(trace);
  PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
  std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --settings \"\" --trace " + trace.string() + " " +
                    args + " 2>/dev/null";
  PW_GCC12_STRING_FALSE_POSITIVES_END
  int status = std::system(cmd.c_str());
  std::ifstream in(trace, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  fs::remove_all(dir);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(Monkey, SameSeedSameTraceByteForByteAndAnotherSeedPlaysOtherwise) {
  const std::string args = "--monkey=8 --until-scene 5 --seconds 400";
  GameRun a = Pedalworks(args + " --seed 11", "a"), b = Pedalworks(args + " --seed 11", "b"),
      c = Pedalworks(args + " --seed 12", "c");
  ASSERT_EQ(a.code, 0);
  ASSERT_EQ(b.code, 0);
  ASSERT_GT(a.trace.size(), 1000u);
  EXPECT_TRUE(a.trace == b.trace) << "two runs of seed 11 differ";
  EXPECT_FALSE(a.trace == c.trace) << "seeds 11 and 12 played the same";
  // It really plays at random, and the autoplay player carries it on through the factory.
  EXPECT_GT(Count(a.trace, "\"ev\":\"hold\"") + Count(a.trace, "\"ev\":\"drag\"") + Count(a.trace, "\"ev\":\"tap\""), 5u);
  EXPECT_NE(a.trace.find("\"name\":\"compress\""), std::string::npos) << "reached the compress stage";
}

// The random play can send the child home from a stage (the home button held) again and again;
// its time counts per scene, not per visit, so a long soak still ends after the end screen.
TEST(Monkey, PlaysItsTimeInEachSceneOnceHoweverOftenItGoesHomeAndEnds) {
  GameRun run = Pedalworks("--monkey=600 --scene 3 --seed 1 --seconds 100000", "soak");
  ASSERT_EQ(run.code, 0);
  EXPECT_GT(Count(run.trace, "\"name\":\"main_menu\""), 1u) << "the random play never went home";
  EXPECT_NE(run.trace.find("monkey: played 600.000000 s in every scene up to the end screen"), std::string::npos)
      << "the run was stopped by its --seconds, not by the end of the random play";
}

TEST(Monkey, AutoplayRunsAreTheSameTwice) {
  const std::string args = "--autoplay --until-scene 5 --seconds 300 --seed 5";
  GameRun a = Pedalworks(args, "a"), b = Pedalworks(args, "b");
  ASSERT_EQ(a.code, 0);
  EXPECT_GT(a.trace.size(), 1000u);
  EXPECT_TRUE(a.trace == b.trace);
}

TEST(Monkey, CommandLineRefusals) {
  const struct {
    const char* args;
  } rows[] = {{"--monkey=0"}, {"--monkey=-1"}, {"--monkey=inf"}, {"--monkey=nan"}, {"--monkey=soon"},
              {"--monkey --autoplay"}};
  for (const auto& r : rows) EXPECT_EQ(Pedalworks(r.args, "refused").code, 2) << r.args;
}

}  // namespace
