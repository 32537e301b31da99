// Recorded runs from outside: every golden recording in tests/golden/ replayed on the headless
// runner writes its stored trace byte for byte (the differences are shown event by event), a
// recording stays playable when a scene file it never loaded changes, a recording written by hand
// plays its back key into the game, and a file that is not a recording of this build is refused
// with exit code 2 and one line naming the file and the line.
//
// The golden runs are recorded again with scripts/record-golden.sh when a timeline moves on purpose;
// scripts/golden-diff.sh shows how they moved.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/trace_review.h"
#include "platform/compiler.h"

// Named, so that the helpers keep apart from other test files compiled in the same unit.
#include "support/temp_dir.h"

namespace pw::recorded_run_test {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kGolden = fs::path(PEDALWORKS_SOURCE_DIR) / "tests" / "golden";

// A folder of this test's own, emptied first.
fs::path OwnDir(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("pw_golden_" + name + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

using pw::testing::ReadFile;
using pw::testing::WriteFile;

// The bytes of a gzipped file; empty and a failure when it cannot be read.
std::string Gunzip(const fs::path& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) {
    ADD_FAILURE() << "cannot open " << path;
    return {};
  }
  std::string out;
  char buffer[1 << 16];
  int n;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  EXPECT_GE(n, 0) << path << " is not a whole gzip file";
  gzclose(in);
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct Outcome {
  int code = -1;
  std::string err;
};

// The program with our own arguments (every word is ours; paths live in our own folder).
// `env`, when given, is set for the program alone ("NAME=value ").
Outcome Pedalworks(const fs::path& dir, const std::string& args, const std::string& env = "") {
  const fs::path err = dir / "stderr.txt";
  PW_GCC12_STRING_FALSE_POSITIVES_BEGIN
  const std::string cmd = env + std::string(PEDALWORKS_BINARY) + " --headless " + args + " 2>" + err.string();
  PW_GCC12_STRING_FALSE_POSITIVES_END
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(err)};
}

// Under the address checks a replay runs ten times slower, and what they look for (memory and
// undefined behaviour) is not in which seed plays: there the seed-1 runs (one from every scene and
// one of two playthroughs) and the two rounds with a settings file stand for all.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kEveryRun = false;
#else
constexpr bool kEveryRun = true;
#endif

// The runs of tests/golden/cases.txt, by name.
std::vector<std::string> GoldenNames() {
  std::vector<std::string> names;
  std::ifstream in(kGolden / "cases.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::string name = line.substr(0, line.find(' '));
    if (kEveryRun || name.ends_with("_seed1") || name.starts_with("round_")) names.push_back(name);
  }
  return names;
}

class GoldenReplay : public ::testing::TestWithParam<std::string> {};

// The stored trace (each snapshot one object a line) against a replayed one: the first line that
// differs, and how the replay moved from the stored run event by event.
void ExpectSameTrace(const std::string& name, const std::string& stored, const std::string& replayed) {
  const std::vector<std::string> expected = Lines(stored);
  const std::vector<std::string> got = Lines(app::SpreadSnapshots(replayed));
  for (size_t k = 0; k < expected.size() || k < got.size(); ++k) {
    const std::string e = k < expected.size() ? expected[k] : "(the trace ends)";
    const std::string g = k < got.size() ? got[k] : "(the trace ends)";
    if (e == g) continue;
    std::string moved = app::DiffTraces(stored, replayed).report;
    if (const size_t cut = moved.find('\n', 4000); cut != std::string::npos) moved = moved.substr(0, cut) + "\n...";
    ADD_FAILURE() << name << ": the replayed trace differs first at line " << k + 1 << " of the stored one"
                  << "\nexpected: " << e.substr(0, 500) << "\n     got: " << g.substr(0, 500)
                  << "\nthe replay against the stored run:\n" << moved
                  << "(scripts/record-golden.sh " << name << " records it again if the change is meant)";
    return;
  }
}

TEST_P(GoldenReplay, WritesTheStoredTrace) {
  const std::string& name = GetParam();
  const fs::path dir = OwnDir(name);
  const std::string recording = Gunzip(kGolden / (name + ".rec.gz"));
  const std::string stored = Gunzip(kGolden / (name + ".trace.gz"));
  ASSERT_FALSE(recording.empty());
  ASSERT_FALSE(stored.empty());
  WriteFile(dir / "run.rec", recording);

  const Outcome run = Pedalworks(dir, "--replay " + (dir / "run.rec").string() + " --trace " + (dir / "trace.jsonl").string());
  const std::vector<std::string> rec = Lines(recording);
  const json end = json::parse(rec.back());
  EXPECT_EQ(run.code, end.value("end", -1)) << "the recorded run's exit code; stderr:\n" << run.err.substr(0, 2000);
  ExpectSameTrace(name, stored, ReadFile(dir / "trace.jsonl"));
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenReplay, ::testing::ValuesIn(GoldenNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// A recording names the scene files its run read, each with its hash: a blank line added to a
// scene file the run never loaded leaves the run replaying to its stored trace; one added to a
// file it loaded refuses the replay, naming that file.
TEST(RecordedRun, OnlyTheSceneFilesItsRunLoadedBindARecording) {
  const fs::path dir = OwnDir("scene_files");
  const fs::path shipped = fs::path(PEDALWORKS_SOURCE_DIR) / "scenes";
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(shipped))
    if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  // The first golden run that leaves a scene file unread.
  std::string name, recording, unread;
  json read;
  for (const std::string& candidate : GoldenNames()) {
    recording = Gunzip(kGolden / (candidate + ".rec.gz"));
    read = json::parse(Lines(recording).at(0)).at("scenes");
    for (const std::string& f : files)
      if (!read.contains(f)) unread = f;
    if (!unread.empty()) {
      name = candidate;
      break;
    }
  }
  ASSERT_FALSE(name.empty()) << "every golden run reads every scene file";
  ASSERT_FALSE(read.empty());
  const std::string was_read = read.begin().key();
  WriteFile(dir / "run.rec", recording);
  struct Case {
    std::string file;  // the scene file given a blank line more
    bool plays;        // the recording still replays
  };
  for (const Case& c : {Case{unread, true}, Case{was_read, false}}) {
    SCOPED_TRACE(name + " with a blank line added to " + c.file);
    const fs::path scenes = dir / "scenes";
    fs::remove_all(scenes);
    fs::copy(shipped, scenes, fs::copy_options::recursive);
    WriteFile(scenes / c.file, ReadFile(shipped / c.file) + "\n");
    const Outcome run = Pedalworks(dir, "--replay " + (dir / "run.rec").string() + " --trace " + (dir / "t.jsonl").string(),
                                   "PEDALWORKS_SCENES=" + scenes.string() + " ");
    if (c.plays) {
      EXPECT_EQ(run.code, json::parse(Lines(recording).back()).value("end", -1)) << run.err.substr(0, 2000);
      ExpectSameTrace(name, Gunzip(kGolden / (name + ".trace.gz")), ReadFile(dir / "t.jsonl"));
    } else {
      EXPECT_EQ(run.code, 2);
      EXPECT_NE(run.err.find("scene file " + c.file + " has changed"), std::string::npos) << run.err;
    }
  }
  fs::remove_all(dir);
}

// What every recording of this build begins with: the first line of a recorded run of `scene`.
std::string HeaderFor(const fs::path& dir, const std::string& scene) {
  const fs::path rec = dir / "header.rec";
  const Outcome run = Pedalworks(dir, "--scene " + scene + " --seconds 0.05 --settings \"\" --record " + rec.string());
  EXPECT_EQ(run.code, 0) << run.err;
  json head = json::parse(Lines(ReadFile(rec)).at(0));
  head["seconds"] = -1.0;  // the runs made of it end at their own last line
  return head.dump();
}

std::vector<json> Trace(const fs::path& path) {
  std::vector<json> events;
  for (const std::string& line : Lines(ReadFile(path))) events.push_back(json::parse(line));
  return events;
}

// A recording written by hand: the back key in the paint gun workshop goes to the main menu. (No
// built-in player presses keys, so no golden run has one.) The input comes from the file alone.
TEST(RecordedRun, AHandWrittenRecordingPlaysItsBackKeyIntoTheGame) {
  const fs::path dir = OwnDir("by_hand");
  struct Case {
    std::string scene;
    std::vector<std::string> lines;
    std::string expect_scene;  // the scene the input leads to
  };
  const Case cases[] = {
      {"paint_gun",
       {R"({"frame":30,"key":"escape","down":true})", R"({"frame":31,"key":"escape","down":false})",
        R"({"frame":120,"end":0})"},
       "main_menu"},
  };
  for (const Case& c : cases) {
    std::string text = HeaderFor(dir, c.scene) + "\n";
    for (const std::string& l : c.lines) text += l + "\n";
    WriteFile(dir / "hand.rec", text);
    const Outcome run = Pedalworks(dir, "--replay " + (dir / "hand.rec").string() + " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(run.code, 0) << run.err;
    const std::vector<json> trace = Trace(dir / "t.jsonl");
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["ev"], "quit");
    EXPECT_EQ(trace.back()["frame"], 120) << "the replay stops at the recorded last frame";
    bool reached = false;
    for (const json& e : trace)
      if (e["ev"] == "scene" && e["name"] == c.expect_scene) {
        reached = true;
        EXPECT_GT(e["frame"].get<int>(), 30) << "not before the key went down";
      }
    EXPECT_TRUE(reached) << c.scene << ": the recorded input never led to " << c.expect_scene;
  }
  fs::remove_all(dir);
}

// A recorded run with a settings file keeps the settings it began with: a run with the consent
// already given replays without the consent panel's question, a first launch with it.
TEST(RecordedRun, RecordsTheSettingsTheRunBeganWith) {
  const fs::path dir = OwnDir("settings");
  WriteFile(dir / "agreed.json", "{\"PolicyAgreed\": 1}\n");
  const Outcome run = Pedalworks(dir, "--seconds 1 --settings " + (dir / "agreed.json").string() + " --record " +
                                      (dir / "a.rec").string());
  ASSERT_EQ(run.code, 0) << run.err;
  const json head = json::parse(Lines(ReadFile(dir / "a.rec")).at(0));
  EXPECT_EQ(head["settings"], "file");
  EXPECT_EQ(head["settings_start"], json({{"PolicyAgreed", 1}}));
  const Outcome first = Pedalworks(dir, "--seconds 1 --settings " + (dir / "missing.json").string() + " --record " +
                                        (dir / "b.rec").string());
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(json::parse(Lines(ReadFile(dir / "b.rec")).at(0))["settings_start"], json::object())
      << "a first launch begins with no settings";
  fs::remove_all(dir);
}

// A replay plays on the day the run was recorded on: the daily play count belongs to a day, so
// the same recording played on another day would take another road.
TEST(RecordedRun, ReplaysOnTheRecordedDay) {
  const fs::path dir = OwnDir("day");
  json head = json::parse(HeaderFor(dir, "2"));  // the loading screen moves on to a stage by itself
  head["settings_start"] = {{"PolicyAgreed", 1}, {"PlayLimit", 15}, {"PlayDay", 20260315}, {"PlaySeconds", 15 * 60}};
  struct Case {
    int date;
    bool closed;  // the factory is closed for the day
  };
  for (const Case c : {Case{20260315, true}, Case{20260316, false}}) {
    SCOPED_TRACE(c.date);
    head["date"] = c.date;
    WriteFile(dir / "day.rec", head.dump() + "\n" + R"({"frame":420,"end":0})" "\n");
    const Outcome run = Pedalworks(dir, "--replay " + (dir / "day.rec").string() + " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(run.code, 0) << run.err;
    bool closed = false;
    for (const json& e : Trace(dir / "t.jsonl"))
      if (e["ev"] == "scene" && e["name"] == "closed") closed = true;
    EXPECT_EQ(closed, c.closed) << "the loading screen's next scene on the day of the recording";
  }
  fs::remove_all(dir);
}

// A file that is not a recording of this build, or has a bad line, is refused: exit code 2 and one
// line on standard error naming the file and the line.
TEST(RecordedRun, AForeignOrBrokenRecordingIsRefusedInOneLine) {
  const fs::path dir = OwnDir("refused");
  const std::string head = HeaderFor(dir, "4");
  json other_build = json::parse(head);
  other_build["build"] = "0.0.1-0000000000000000";
  json next_format = json::parse(head);
  const int format = next_format["pedalworks_recording"].get<int>();
  next_format["pedalworks_recording"] = format + 1;
  json changed_scene = json::parse(head);
  changed_scene["scenes"] = {{"04_compress.json", "0000000000000000"}};
  json bad_ads = json::parse(head);
  bad_ads["ads"] = "fill=7";
  json bad_settings = json::parse(head);
  bad_settings["settings_start"] = {{"PolicyAgreed", 1LL << 40}};
  const std::string end = R"({"frame":60,"end":0})";
  const std::string tap = R"({"frame":5,"pointer":1,"phase":"down","at":[0.5,1.0,0.0]})";
  struct Case {
    const char* what;
    std::string text;  // the file; "(none)": no file at all, "(fifo)": a FIFO nobody writes to
    std::string line;  // ":N:" of the refused line, or ":" when there is no line to name
    std::string says;
  };
  const Case cases[] = {
      {"no file", "(none)", ":", "does not exist"},
      {"a FIFO, refused without waiting for a writer", "(fifo)", ":", "is a FIFO"},
      {"a language the game does not speak", [&] {
         json j = json::parse(head);
         j["lang"] = "tlh";
         return j.dump() + "\n" + end + "\n";
       }(), ":1:", "'lang'"},
      {"an empty file", "", ":1:", "empty"},
      {"not JSON", "hello\n", ":1:", "not a JSON object"},
      {"JSON of another program", "{\"hello\": 1}\n" + end + "\n", ":1:", "not a recorded run of pedalworks"},
      {"another format", next_format.dump() + "\n" + end + "\n", ":1:",
       "recorded in format " + std::to_string(format + 1)},
      {"a scene file changed since", changed_scene.dump() + "\n" + end + "\n", ":1:",
       "scene file 04_compress.json has changed"},
      {"another build", other_build.dump() + "\n" + end + "\n", ":1:", "recorded by another build"},
      {"bad ad options", bad_ads.dump() + "\n" + end + "\n", ":1:", "'ads'"},
      {"a settings value beyond 32 bits", bad_settings.dump() + "\n" + end + "\n", ":1:", "PolicyAgreed"},
      {"a line cut in half", head + "\n" + tap + "\n" + tap.substr(0, 20) + "\n" + end + "\n", ":3:",
       "not a JSON object"},
      {"a place far off the screen", head + "\n" + R"({"frame":5,"pointer":1,"phase":"down","at":[1e9,0,0]})" "\n" + end + "\n",
       ":2:", "'at'"},
      {"two numbers for a place", head + "\n" + R"({"frame":5,"pointer":1,"phase":"up","at":[1,2]})" "\n" + end + "\n",
       ":2:", "'at'"},
      {"an unknown phase", head + "\n" + R"({"frame":5,"pointer":1,"phase":"sideways","at":[1,2,0]})" "\n" + end + "\n",
       ":2:", "'phase'"},
      {"a negative pointer", head + "\n" + R"({"frame":5,"pointer":-1,"phase":"down","at":[1,2,0]})" "\n" + end + "\n",
       ":2:", "'pointer' is out of range"},
      {"an unknown key", head + "\n" + R"({"frame":5,"key":"space","down":true})" "\n" + end + "\n", ":2:", "'key'"},
      {"a frame going back", head + "\n" + tap + "\n" + R"({"frame":2,"key":"escape","down":true})" "\n" + end + "\n",
       ":3:", "comes after frame 5"},
      {"a negative frame", head + "\n" + R"({"frame":-3,"key":"escape","down":true})" "\n" + end + "\n", ":2:",
       "'frame' is out of range"},
      {"an exit code out of range", head + "\n" + R"({"frame":60,"end":300})" "\n", ":2:", "'end' is out of range"},
      {"a line of another kind", head + "\n" + R"({"frame":5,"shake":true})" "\n" + end + "\n", ":2:",
       "not a line of a recorded run"},
      {"no last line", head + "\n" + tap + "\n", ":3:", "'end') is missing"},
      {"a line after the last", head + "\n" + end + "\n" + tap + "\n", ":3:", "after the run's last line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir / "bad.rec";
    fs::remove(file);
    if (c.text == "(fifo)")
      ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    else if (c.text != "(none)")
      WriteFile(file, c.text);
    const Outcome run = Pedalworks(dir, "--replay " + file.string() + " --trace " + (dir / "t.jsonl").string());
    EXPECT_EQ(run.code, 2) << run.err;
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    EXPECT_NE(run.err.find("pedalworks: " + file.string() + c.line + " "), std::string::npos) << "names the file and line: " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
  fs::remove_all(dir);
}

// A replay takes the run's options from its file: one given beside it is refused rather than
// silently dropped, and the file is not even read.
TEST(RecordedRun, AReplayRefusesTheOptionsItTakesFromItsFile) {
  const fs::path dir = OwnDir("options");
  const std::string file = (dir / "never_read.rec").string();
  for (const char* other : {"--seed 3", "--scene 4", "--autoplay", "--monkey=5", "--seconds 2", "--until-scene 3",
                            "--settings \"\"", "--ads fill=0", "--record x.rec", "--lang de", "--play-limit 15",
                            "--log debug", "--child", "--child=4"}) {
    const Outcome run = Pedalworks(dir, std::string("--replay ") + file + " " + other);
    EXPECT_EQ(run.code, 2) << other;
    EXPECT_NE(run.err.find("--replay takes the run's options from its file"), std::string::npos) << other << ": " << run.err;
  }
  fs::remove_all(dir);
}

}  // namespace pw::recorded_run_test
