// The headless runner as tools outside the code use it: the command line, the exit codes and the
// event trace.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Starts the built game as a child process and judges it by its exit code, its error text and its
// trace of one JSON value a line. Each test hands its own options to Pedalworks, which adds the
// fixed ones, waits for the program to end and reads the files back into a RunResult. All runs of
// one test process share a temporary folder, so a settings file can carry over from one run to the
// next.
struct RunResult {
  int code;
  std::string err;
  std::vector<json> trace;
};

// Runs the game binary with fixed arguments (no shell words from outside: every argument is ours).
RunResult Pedalworks(const std::string& args) {
  fs::path dir = fs::temp_directory_path() / ("pw_runner_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path trace = dir / "trace.jsonl", err = dir / "err.txt";
  // A run that ends before it writes a trace must not hand back the lines of the run before; with
  // no file the trace stays empty.
  fs::remove(trace);
  // The caller's options come after the fixed ones, which lets a test give --settings a second
  // time with another value.
  std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --settings " + (dir / "settings.json").string() +
                    " --trace " + trace.string() + " " + args + " 2>" + err.string();
  int status = std::system(cmd.c_str());
  // std::system returns a wait status, which has to be unpacked. Exit codes run from 0 to 255, so
  // -1 cannot be taken for one.
  RunResult r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}, {}};
  std::ifstream e(err);
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  std::ifstream t(trace);
  for (std::string line; std::getline(t, line);) r.trace.push_back(json::parse(line));
  return r;
}

std::string Fixture(const char* name) { return std::string(PEDALWORKS_SOURCE_DIR) + "/tests/fixtures/runner/" + name; }

TEST(Runner, RunsAFixtureSceneAndWritesAReadableTrace) {
  RunResult r = Pedalworks("--scene " + Fixture("workshop.json") + " --seconds 5");
  ASSERT_EQ(r.code, 0) << r.err;
  // Stops the test here on a short trace, since the reads of the front, the back and the last but
  // one below need those entries to exist.
  ASSERT_GE(r.trace.size(), 4u);
  EXPECT_EQ(r.trace.front()["ev"], "scene");
  EXPECT_EQ(r.trace.front()["name"], "workshop");
  EXPECT_EQ(r.trace.front()["index"], 3);
  const json& last = r.trace.back();
  EXPECT_EQ(last["ev"], "quit");
  EXPECT_EQ(last["frame"], 300) << "5 s of 1/60 s frames";
  const json& snap = r.trace[r.trace.size() - 2];
  ASSERT_EQ(snap["ev"], "snapshot");
  // Without this flag a snapshot that holds no crate would pass, as the checks in the loop would
  // not run.
  bool saw_crate = false;
  for (const json& o : snap["objects"]) {
    if (o["name"] != "crate") continue;
    saw_crate = true;
    EXPECT_NEAR(o["world_position"][0].get<double>(), 2.0, 1e-3) << "the floor's scale carries the child";
    EXPECT_NEAR(o["local_euler"][2].get<double>(), 30, 1e-3);
    EXPECT_EQ(o["sorting_order"], 2);
  }
  EXPECT_TRUE(saw_crate);
  int sounds = 0;
  for (const json& e : r.trace)
    if (e["ev"] == "sound" && e["state"] == "play") ++sounds;
  EXPECT_EQ(sounds, 2) << "music and machine_s play when the scene starts";
}

TEST(Runner, RefusesBadInputWithOneLineAndExitCode2) {
  struct Case {
    std::string args, says;
  } cases[] = {
      {"--scene " + Fixture("broken_field.json"), "broken_field.json: object 'machine_s', component 'SoundSource', field 'clip'"},
      {"--scene " + Fixture("missing.json"), "missing.json"},
      {"--scene 99", "scene index 99 is not in the scene table"},
      {"--scene Nowhere", "scene name 'Nowhere' is not in the scene table"},
      {"--seconds soon", "--seconds takes a number"},
      {"--seconds inf", "--seconds takes a number"},
      {"--seconds nan", "--seconds takes a number"},
      {"--seconds 1e300", "--seconds takes a number"},
      {"--seconds -0.5", "--seconds takes a number"},
      {"--frobnicate", "unknown option '--frobnicate'"},
      {"--lang klingon", "--lang takes a language"},
      {"--lang", "--lang takes a language"},
      {"--play-limit -5", "--play-limit takes the minutes of play a day"},
      {"--play-limit soon", "--play-limit takes the minutes of play a day"},
      {"--ads first=later", "first must be stage or off"},
      {"--log loud", "--log takes a level"},
      {"--log", "--log takes a level"},
  };
  for (const Case& c : cases) {
    RunResult r = Pedalworks(c.args);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\nsaid: " << r.err;
  }
}

// Runs the game binary with exactly these arguments (no shell: a newline or an escape code in
// an argument reaches the game as it is), in `dir`, with standard error in `err`. A run that
// would wait on a FIFO is stopped by its alarm and shows as killed.
int RunIn(const fs::path& dir, const std::vector<std::string>& args, const fs::path& err) {
  std::vector<char*> argv;
  std::string binary = PEDALWORKS_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    if (chdir(dir.c_str()) != 0) _exit(127);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int null = open("/dev/null", O_WRONLY);
    if (e < 0 || null < 0) _exit(127);
    dup2(null, 1);
    dup2(e, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> Entries(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::recursive_directory_iterator(dir)) out.push_back(e.path().lexically_relative(dir).string());
  std::sort(out.begin(), out.end());
  return out;
}

// Each refusal of the command line: exit code 2, one line of at most 300 bytes that says what
// was wrong and names the option once, nothing made on the way, and never a wait.
TEST(Runner, EveryCommandLineRefusalIsOneShortEscapedLine) {
  const fs::path dir = fs::temp_directory_path() / ("pw_refusals_" + std::to_string(::getpid()));
  const fs::path err = fs::temp_directory_path() / ("pw_refusals_" + std::to_string(::getpid()) + ".err");
  fs::remove_all(dir);
  fs::create_directories(dir / "box");
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  const std::vector<std::string> before = Entries(dir);
  const std::string longest(100000, 'x');
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } cases[] = {
      // Paths: a FIFO, a device or a directory where a file is expected, refused at once.
      {{"--scene", "./pipe", "--trace", "t.jsonl"}, "pedalworks: ./pipe: cannot open the scene file: it is a FIFO"},
      {{"--scene", "box/"}, "box/: cannot open the scene file: it is a directory"},
      {{"--scene", "/dev/zero"}, "/dev/zero: cannot open the scene file: it is a character device"},
      {{"--trace", "pipe"}, "pedalworks: --trace: pipe is a FIFO"},
      {{"--trace", "box"}, "--trace: box is a directory"},
      {{"--trace", "/dev/null"}, "--trace: /dev/null is a character device"},
      {{"--trace", "no/such/dir/t.jsonl"}, "--trace: no/such/dir/t.jsonl cannot be made: its directory does not exist"},
      {{"--shots", "pipe"}, "--shots: pipe is a FIFO"},
      // One file for two outputs: refused, whichever words name it.
      {{"--record", "x.rec", "--trace", "x.rec"}, "--trace and --record name one file (x.rec)"},
      {{"--record", "./box/../x", "--trace", "x"}, "--trace and --record name one file"},
      {{"--settings", "s.json", "--trace", "s.json"}, "--trace and --settings name one file"},
      {{"--settings", "box/../s.json", "--record", "./s.json"}, "--record and --settings name one file"},
      {{"--shots", "new/shots", "--scene", "99"}, "scene index 99 is not in the scene table"},
      {{"--settings", "pipe"}, "--settings: pipe is a FIFO"},
      {{"--settings", "new/sub/"}, "--settings: new/sub/ ends in '/', so it names a directory, not a file"},
      // Escaped and cut: the option's value cannot break the line or reach the terminal raw.
      {{"--scene", "a\nb\x1b[31mred\xff\xc2\x9b"}, "scene name 'a\\x0ab\\x1b[31mred\\xff\\xc2\\x9b' is not in the scene table"},
      {{"--scene", longest}, "' is not in the scene table"},
      {{"--" + std::string(131000, 'y')}, "(pedalworks --help lists the options)"},
      {{"--ads", std::string(100000, 'z')}, "' is not key=value"},
      // The ad options: named once, a key given once, times in the range of their type.
      {{"--ads", "fill=1,fill=0"}, "pedalworks: --ads: fill is given twice"},
      {{"--ads", "fill=2"}, "pedalworks: --ads: fill must be a number from 0 to 1, not '2'"},
      {{"--ads", "cap=2147483648"}, "--ads: cap must be seconds (0 or more) or off, at most ten years"},
      {{"--ads", "cap=1e300"}, "--ads: cap must be seconds"},
      // Numbers: plain decimals where decimals are meant, whole numbers elsewhere, in range.
      {{"--seconds", "0x10"}, "--seconds takes a number of seconds"},
      {{"--seconds", " 5"}, "--seconds takes a number of seconds"},
      {{"--seconds", "+5"}, "--seconds takes a number of seconds"},
      {{"--seconds", "5."}, "--seconds takes a number of seconds"},
      {{"--monkey=0x10"}, "--monkey=SECONDS takes a number of seconds"},
      {{"--monkey=0"}, "--monkey=SECONDS takes a number of seconds"},
      {{"--autoplay=0x2"}, "--autoplay=N takes a whole number"},
      {{"--autoplay=99999999999"}, "--autoplay=N takes a whole number"},
      {{"--autoplay=1.0"}, "--autoplay=N takes a whole number"},
      {{"--seed", "-1"}, "--seed takes a whole number"},
      {{"--seed", "18446744073709551616"}, "--seed takes a whole number"},
      {{"--until-scene", "1e1"}, "--until-scene takes a scene index"},
      {{"--scene", "-1"}, "--scene: '-1' is not a scene index"},
      {{"--scene", "99999999999"}, "--scene: '99999999999' is not a scene index"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless"};
    if (c.args[0] != "--settings") args.insert(args.end(), {"--settings", ""});
    args.insert(args.end(), c.args.begin(), c.args.end());
    const std::string what = c.args[0] + " " + (c.args.size() > 1 ? c.args[1].substr(0, 40) : "");
    EXPECT_EQ(RunIn(dir, args, err), 2) << what;
    std::ifstream in(err, std::ios::binary);
    std::string said((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(said.empty()) << what;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << what << ": one line\n" << said.substr(0, 400);
    EXPECT_LE(said.size() - 1, 300u) << what;
    EXPECT_EQ(said.rfind("pedalworks: ", 0), 0u) << what;
    EXPECT_EQ(said.find("pedalworks: ", 1), std::string::npos) << what << ": prefixed once";
    EXPECT_EQ(said.find("--ads: --ads:"), std::string::npos) << said;
    EXPECT_NE(said.find(c.says), std::string::npos) << what << "\nsaid: " << said;
    for (char ch : said.substr(0, said.size() - 1))
      EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << what << ": a raw control character";
    EXPECT_EQ(Entries(dir), before) << what << ": nothing is left behind";
  }
  fs::remove_all(dir);
  fs::remove(err);
}

// A run refused at its start leaves every file it names as it found it: the outputs it would
// write keep their bytes, and one it would have made is not there.
TEST(Runner, ARefusedRunLeavesItsOutputsAsItFoundThem) {
  const fs::path dir = fs::temp_directory_path() / ("pw_refused_outputs_" + std::to_string(::getpid()));
  const fs::path err = dir.string() + ".err";
  struct Case {
    const char* what;
    std::vector<std::string> args;
  } cases[] = {
      {"a scene index not in the table", {"--scene", "99", "--record", "keep.rec", "--trace", "keep.jsonl"}},
      {"a scene index not in the table, new outputs", {"--scene", "99", "--record", "new.rec", "--trace", "new.jsonl"}},
      {"a broken scene file", {"--scene", Fixture("broken_field.json"), "--trace", "keep.jsonl", "--record", "keep.rec"}},
      {"a recording that cannot be made", {"--trace", "keep.jsonl", "--record", "no/such/x.rec", "--seconds", "1"}},
      {"a trace that cannot be made", {"--record", "keep.rec", "--trace", "box", "--seconds", "1"}},
      {"settings with the consent given", {"--settings", "agreed.json", "--scene", "99", "--trace", "keep.jsonl"}},
      {"settings not made yet", {"--settings", "new.json", "--scene", "99"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir / "box");
    const std::pair<const char*, const char*> files[] = {
        {"keep.rec", "a recording kept\n"}, {"keep.jsonl", "a trace kept\n"}, {"agreed.json", "{\"PolicyAgreed\": 1}\n"}};
    for (auto [name, text] : files) std::ofstream(dir / name) << text;
    const std::vector<std::string> before = Entries(dir);
    std::vector<std::string> args = {"--headless"};
    if (c.args[0] != "--settings") args.insert(args.end(), {"--settings", ""});
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(RunIn(dir, args, err), 2);
    EXPECT_EQ(Entries(dir), before) << "nothing made, nothing removed";
    for (auto [name, text] : files) {
      std::ifstream in(dir / name);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text) << name;
    }
  }
  fs::remove_all(dir);
  fs::remove(err);
}

// The grown-ups' gate asks from numbers of its own: a first launch, whose notice the player
// passes through the gate, chooses the same tyres and bottle as a launch with consent given.
TEST(Runner, AGatedFirstLaunchChoosesWhatALaunchWithConsentChooses) {
  const fs::path dir = fs::temp_directory_path() / ("pw_runner_gate_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::string> chosen[2];
  for (int agreed = 0; agreed < 2; ++agreed) {
    const fs::path settings = dir / (agreed ? "agreed.json" : "first.json");
    if (agreed) std::ofstream(settings) << "{\"PolicyAgreed\": 1}\n";
    const fs::path trace = dir / "t.jsonl";
    const std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --autoplay --until-scene 9 --settings " +
                            settings.string() + " --trace " + trace.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(trace);
    bool gate = false, in_assembly = false;
    for (std::string line; std::getline(in, line);) {
      const json e = json::parse(line);
      if (e["ev"] == "log" && e["text"].get<std::string>().starts_with("parental gate: passed")) gate = true;
      if (e["ev"] == "scene") in_assembly = e["name"] == "assembly";
      if (in_assembly && e["ev"] == "tap") chosen[agreed].push_back(e["object"].get<std::string>());
    }
    EXPECT_EQ(gate, !agreed) << "only the first launch meets the gate";
  }
  EXPECT_FALSE(chosen[0].empty());
  EXPECT_EQ(chosen[0], chosen[1]);
  fs::remove_all(dir);
}

// On a day whose play is used up every way into play leads to the rest scene: a stage named on
// the command line by index, by name or by file, as a page's kept stage or a link names it. The
// splash and the parents' corner stay open.
TEST(Runner, AUsedUpDayClosesEveryWayIntoPlay) {
  const fs::path dir = fs::temp_directory_path() / ("pw_runner_closed_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int today = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  struct Case {
    std::string scene, first;  // the scene asked for, the one that starts
  } cases[] = {
      {"5", "closed"},
      {"melting", "closed"},
      {std::string(PEDALWORKS_SOURCE_DIR) + "/scenes/05_melting.json", "closed"},
      {"2", "closed"},
      {"11", "closed"},
      {"paint_gun", "closed"},
      {"0", "splash"},
      {"parents", "parents"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    const fs::path settings = dir / "settings.json";
    std::ofstream(settings) << "{\"PolicyAgreed\": 1, \"PlayLimit\": 15, \"PlayDay\": " << today
                            << ", \"PlaySeconds\": 900}\n";
    const fs::path trace = dir / "t.jsonl";
    const std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --seconds 1 --scene " + c.scene +
                            " --settings " + settings.string() + " --trace " + trace.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(trace);
    json first;
    for (std::string line; first.is_null() && std::getline(in, line);)
      if (json e = json::parse(line); e["ev"] == "scene") first = e;
    EXPECT_EQ(first["name"], c.first);
  }
  fs::remove_all(dir);
}

TEST(Runner, TraceToStandardOutputIsTheProgramsOwnStream) {
  const fs::path dir = fs::temp_directory_path() / ("pw_stdout_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "out.txt";
  std::string cmd = std::string(PEDALWORKS_BINARY) + " --headless --settings \"\" --seconds 1 --trace /dev/stdout >" +
                    out.string() + " 2>/dev/null";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  std::ifstream in(out);
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(json::parse(first)["ev"], "scene") << first;
  fs::remove_all(dir);
}

TEST(Runner, EmptySettingsPathKeepsConsentInMemory) {
  const fs::path dir = fs::temp_directory_path() / ("pw_runner_" + std::to_string(::getpid()));
  fs::remove(dir / "settings.json");
  // The player agrees on the consent panel, which would store the flag in a file.
  RunResult r = Pedalworks("--settings \"\" --autoplay --until-scene 2");
  ASSERT_EQ(r.code, 0) << r.err;
  bool agreed = false;
  for (const json& e : r.trace)
    if (e["ev"] == "scene" && e["name"] == "main_menu") agreed = true;
  EXPECT_TRUE(agreed) << "the main menu came after the consent panel";
  EXPECT_FALSE(fs::exists(dir / "settings.json"));
}

// The paint gun writes its count every frame while it sprays: those lines are for the trace, and
// the terminal shows them only when asked.
TEST(Runner, PerFrameNumbersReachTheTerminalOnlyWithLogDebug) {
  struct Case {
    const char* log;
    bool on_terminal;
  } cases[] = {{"", false}, {"--log info", false}, {"--log debug", true}};
  for (const Case& c : cases) {
    RunResult r = Pedalworks(std::string("--autoplay --scene paint_gun --seconds 40 ") + c.log);
    ASSERT_EQ(r.code, 0) << r.err;
    int debug_lines = 0;
    for (const json& e : r.trace)
      if (e["ev"] == "log" && e["level"] == "debug") ++debug_lines;
    EXPECT_GT(debug_lines, 100) << c.log << ": the trace keeps every line";
    EXPECT_EQ(r.err.find("[debug]") != std::string::npos, c.on_terminal) << c.log;
    EXPECT_LT(r.err.size(), c.on_terminal ? std::string::npos : 4000u) << c.log;
  }
}

}  // namespace
