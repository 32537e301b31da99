// The settings store killed at any moment of a write: a child process flips the consent flag as
// fast as it can while this test kills it at a random moment. Whatever the moment, the file holds
// the old value or the new one, and the next launch leaves nothing else beside it.
//
// The tests kill it 200 times; PEDALWORKS_KILL_COUNT asks for a longer run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/settings.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

TEST(SettingsKill, AKillDuringAWriteLeavesTheOldOrTheNewFileAndNothingElse) {
  const char* env = std::getenv("PEDALWORKS_KILL_COUNT");
  const int kills = env && *env ? std::atoi(env) : 200;
  std::string dir = (fs::temp_directory_path() / "pw-settings-kill-XXXXXX").string();
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  const std::string path = dir + "/settings.json";
  const auto quiet = [](const std::string&) {};
  Settings(path, quiet).SetInt("PolicyAgreed", 0);

  std::mt19937 rng(12);
  int bad = 0, leftovers = 0, killed_mid_write = 0;
  for (int k = 0; k < kills && bad == 0; ++k) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Settings s(path, quiet);
      for (int n = 1;; ++n) s.SetInt("PolicyAgreed", n & 1);  // every call a real write
    }
    // Somewhere in the first few writes, or well into them.
    usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    size_t others = 0;
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "settings.json") ++others;
    if (others) ++killed_mid_write;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc != nlohmann::json{{"PolicyAgreed", 0}} && doc != nlohmann::json{{"PolicyAgreed", 1}}) {
      ++bad;
      ADD_FAILURE() << "kill " << k << " left: " << text.str();
    }
    // The next launch cleans up after a write that did not finish.
    Settings next(path, quiet);
    for (auto& e : fs::directory_iterator(dir))
      if (e.path().filename() != "settings.json") {
        ++leftovers;
        ADD_FAILURE() << "kill " << k << " left " << e.path() << " behind";
      }
  }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(leftovers, 0);
  std::cout << "settings kill: " << kills << " kills, " << killed_mid_write
            << " between a temporary file and its rename, " << bad << " bad files, " << leftovers << " leftovers"
            << std::endl;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pw
