// The program brings in its SDL front end (pedalworks_sdl.so beside it) only for a window or
// screenshots: a headless run loads no SDL, and a program whose module is missing still plays
// headless, says why it has no screenshots, and refuses a window with one line.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int code;
  std::string err;
};

ProgramRun RunProgram(const fs::path& program, const std::string& args, const std::string& env = {}) {
  const fs::path dir = program.parent_path();
  const fs::path err = dir / "err.txt";
  // Every word is ours: no text from outside reaches the shell.
  const std::string cmd = env + " " + program.string() + " --settings " + (dir / "s.json").string() + " " + args +
                          " >/dev/null 2>" + err.string();
  const int status = std::system(cmd.c_str());
  std::ifstream e(err);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(std::istreambuf_iterator<char>(e), {})};
}

fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(SdlModule, AHeadlessRunLoadsNoSdl) {
  const fs::path dir = FreshDir("pw_sdl_module_headless");
  const fs::path program = dir / "pedalworks";
  fs::copy_file(PEDALWORKS_BINARY, program);
  // The dynamic loader names every library it brings in.
  const ProgramRun r = RunProgram(program, "--headless --seconds 1", "LD_DEBUG=libs");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("libbox2d"), std::string::npos) << "the loader's list is there";
  EXPECT_EQ(r.err.find("libSDL2"), std::string::npos) << r.err.substr(0, 2000);
}

TEST(SdlModule, WithoutTheModuleTheGameStillPlaysHeadlessAndSaysWhyThereAreNoShots) {
  const fs::path dir = FreshDir("pw_sdl_module_missing");
  const fs::path program = dir / "pedalworks";
  fs::copy_file(PEDALWORKS_BINARY, program);  // and no pedalworks_sdl.so beside it

  const ProgramRun headless = RunProgram(program, "--headless --seconds 2 --shots " + (dir / "shots").string());
  EXPECT_EQ(headless.code, 0) << headless.err;
  EXPECT_NE(headless.err.find("screenshots: cannot load"), std::string::npos) << headless.err;
  EXPECT_FALSE(fs::exists(dir / "shots") && !fs::is_empty(dir / "shots"));

  const ProgramRun window = RunProgram(program, "--seconds 1");
  EXPECT_EQ(window.code, 1);
  EXPECT_NE(window.err.find("cannot open a window"), std::string::npos) << window.err;
}

}  // namespace
