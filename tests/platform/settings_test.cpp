// The settings store on real files in a temporary folder of the test's own: whatever the path
// holds, the game reads defaults or values and goes on; writes replace only a file of our own,
// whole, and leave no temporary file behind.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/settings.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pedalworks-settings-XXXXXX").string();
    // On failure SetUp returns before dir is set, so TearDown never gets the unfilled pattern to
    // delete.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // This overload reports trouble through ec, which is ignored, so a failed clean-up does not
    // throw out of the test.
    fs::remove_all(dir, ec);
  }
  // The returned function captures the fixture and appends to its log. Several stores may share
  // the log, so a test that wants the lines of one store clears it first.
  std::function<void(const std::string&)> Recorder() {
    return [this](const std::string& line) { log.push_back(line); };
  }
  // Creates missing parent folders and replaces old content. The stream is a temporary and closes
  // at the end of the statement, so a store opened next sees every byte.
  static void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, and parsing that as JSON throws, so a
  // missing settings file still fails the test that expected one.
  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every file in the directory tree, so a stray temporary file shows.
  std::vector<std::string> Files() const {
    // Paths are relative to the test's folder and include the folders themselves, as in "cfg" and
    // "cfg/settings.json". The order of directory iteration is unspecified, so the list is sorted
    // before it is compared.
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) out.push_back(e.path().lexically_relative(dir).string());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path dir;
  std::vector<std::string> log;
};

struct FileCase {
  const char* title;
  std::optional<std::string> content;  // nothing: no file at all (and no directory)
  int policy;                          // what GetInt("PolicyAgreed", 7) reads
  int other;                           // what GetInt("Other", 7) reads
  size_t log_lines;
  const char* log_says;
};

class SettingsFile : public SettingsTest, public ::testing::WithParamInterface<FileCase> {};

// Files of our own: read, and the next write makes a good file that keeps the values it had.
TEST_P(SettingsFile, ReadsValuesOrDefaultsAndTheNextWriteMakesAGoodFile) {
  const FileCase& c = GetParam();
  // In the "missing" case the folder "cfg" does not exist either, so the write of "Volume" has to
  // create it.
  const fs::path path = dir / "cfg" / "settings.json";
  if (c.content) WriteFile(path, *c.content);

  {
    // The store is gone at the end of this block, so what is read back afterwards can only come
    // from the file.
    Settings s(path.string(), Recorder());
    EXPECT_TRUE(s.Persists());
    // The fallback 7 occurs in none of the files, so a 7 means that the default was used and
    // anything else was read.
    EXPECT_EQ(s.GetInt("PolicyAgreed", 7), c.policy);
    EXPECT_EQ(s.GetInt("Other", 7), c.other);
    EXPECT_EQ(s.GetInt("Absent"), 0) << "the default default is 0";
    ASSERT_EQ(log.size(), c.log_lines);
    if (c.log_lines) {
      EXPECT_NE(log[0].find(c.log_says), std::string::npos) << log[0];
    }
    s.SetInt("Volume", 3);
    EXPECT_EQ(s.GetInt("Volume"), 3);
  }
  EXPECT_EQ(log.size(), c.log_lines) << "the write went through without a complaint";

  auto doc = nlohmann::json::parse(ReadFile(path));
  EXPECT_EQ(doc["Volume"], 3);
  log.clear();
  Settings again(path.string(), Recorder());
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(again.GetInt("Volume"), 3);
  // Writing one key must keep the others. It must not store defaults either: where "PolicyAgreed"
  // was absent, the second store still answers 7.
  EXPECT_EQ(again.GetInt("PolicyAgreed", 7), c.policy);
  EXPECT_EQ(again.GetInt("Other", 7), c.other);
  EXPECT_EQ(Files(), (std::vector<std::string>{"cfg", "cfg/settings.json"})) << "no temporary file left";
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsFile,
    ::testing::Values(
        FileCase{"missing", std::nullopt, 7, 7, 1, "no file"},
        FileCase{"empty", "", 7, 7, 1, "empty"},
        FileCase{"blank", " \n\t", 7, 7, 1, "empty"},
        FileCase{"empty_object", "{}", 7, 7, 0, ""},
        FileCase{"valid", R"({"PolicyAgreed": 1, "Other": -5})", 1, -5, 0, ""},
        // One bad value costs only itself: it reads as the default, the next write leaves it out,
        // and consent stays given.
        FileCase{"one_fraction", R"({"PolicyAgreed": 1, "Other": 900.5})", 1, 7, 1, "'Other' not a 32-bit integer"},
        FileCase{"one_string", R"({"PolicyAgreed": 1, "Other": "900"})", 1, 7, 1, "'Other' not a 32-bit integer"},
        FileCase{"one_null", R"({"Other": null, "PolicyAgreed": 1})", 1, 7, 1, "'Other'"},
        FileCase{"one_list", R"({"PolicyAgreed": 1, "Other": [1]})", 1, 7, 1, "'Other'"},
        FileCase{"one_beyond_32_bits", R"({"PolicyAgreed": 1, "Other": -2147483649})", 1, 7, 1, "'Other'"},
        FileCase{"two_bad_of_four", R"({"PolicyAgreed": 1, "Music": 0, "Other": {}, "Sounds": true})", 1, 7, 1,
                 "'Other' and 1 more"}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.title); });

// Anything that is not a settings file of ours: the values live in memory, the file keeps every
// byte, and one line says why.
struct ForeignCase {
  const char* title;
  std::string content;
  const char* log_says;
};

class SettingsForeignFile : public SettingsTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(SettingsForeignFile, IsLeftAsItIsAndTheValuesLiveInMemory) {
  const ForeignCase& c = GetParam();
  const fs::path path = dir / "settings.json";
  WriteFile(path, c.content);
  // A leftover-looking name beside a file that is not ours is not ours either.
  WriteFile(dir / "settings.json.tmp-AbC123", "someone else's");
  {
    Settings s(path.string(), Recorder());
    EXPECT_FALSE(s.Persists());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(c.log_says), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("left as it is"), std::string::npos) << log[0];
    // The file is refused as a whole. The "fraction" case holds a usable "PolicyAgreed" of 1
    // beside the bad value, and still the default comes back.
    EXPECT_EQ(s.GetInt("PolicyAgreed", 7), 7);
    s.SetInt("PolicyAgreed", 1);
    EXPECT_EQ(s.GetInt("PolicyAgreed"), 1) << "the value holds for this run";
  }
  // The one line was written when the store was opened; setting a value that lives only in memory
  // adds no second one.
  EXPECT_EQ(log.size(), 1u) << log.back();
  EXPECT_EQ(ReadFile(path), c.content);
  EXPECT_EQ(Files(), (std::vector<std::string>{"settings.json", "settings.json.tmp-AbC123"}));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsForeignFile,
    ::testing::Values(
        ForeignCase{"shell_script", "# ~/.bashrc\nexport PATH=$HOME/bin:$PATH\n", "is not JSON"},
        ForeignCase{"truncated_json", "{\"PolicyAgreed\": 1,", "is not JSON"},
        ForeignCase{"binary", std::string("\x00\xff\x13", 3), "is not JSON"},
        ForeignCase{"number_overflow", R"({"PolicyAgreed": 1e400})", "is not JSON"},
        ForeignCase{"list", "[1, 2]", "array"},
        ForeignCase{"number", "1", "number"},
        ForeignCase{"package_file", R"({"name": "kit", "version": "1.0"})", "'name'"},
        ForeignCase{"mostly_not_numbers", R"({"name": "kit", "version": "1.0", "PolicyAgreed": 1})", "'name'"},
        ForeignCase{"too_big", R"({"PolicyAgreed": 4294967296})", "'PolicyAgreed'"},
        ForeignCase{"huge", std::string(Settings::kMaxFileBytes + 1, ' '), "larger than"}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) { return std::string(info.param.title); });

// A key that holds rows: read back as written; a list that is not rows of 32-bit whole numbers
// reads as none, with one line, and costs only its own key, which the next write leaves out.
TEST_F(SettingsTest, RowsAreKeptAndAListNotOfRowsCostsOnlyItsKey) {
  struct Case {
    const char* title;
    const char* list;
    Settings::Rows rows;  // what GetRows("List") reads
    size_t log_lines;
  } cases[] = {
      {"rows", "[[3, 5, 4, 2, 20270103], [1, -2]]", {{3, 5, 4, 2, 20270103}, {1, -2}}, 0},
      {"no rows", "[]", {}, 0},
      {"an empty row", "[[]]", {{}}, 0},
      {"numbers, not rows", "[1, 2]", {}, 1},
      {"a text in a row", R"([[1, "two"]])", {}, 1},
      {"a fraction in a row", "[[1, 2.5]]", {}, 1},
      {"too big for 32 bits", "[[4294967296]]", {}, 1},
      {"a row in a row", "[[[1]]]", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    log.clear();
    const fs::path path = dir / (std::string(c.title) + ".json");
    WriteFile(path, std::string(R"({"PolicyAgreed": 1, "List": )") + c.list + "}");
    {
      Settings s(path.string(), Recorder());
      EXPECT_TRUE(s.Persists()) << "the file stays ours";
      EXPECT_EQ(s.GetInt("PolicyAgreed"), 1);
      EXPECT_EQ(s.GetRows("List"), c.rows);
      ASSERT_EQ(log.size(), c.log_lines);
      if (c.log_lines) {
        EXPECT_NE(log[0].find("'List'"), std::string::npos) << log[0];
      }
      EXPECT_TRUE(s.GetRows("Absent").empty());
      s.SetInt("Volume", 3);
    }
    Settings again(path.string(), Recorder());
    EXPECT_EQ(again.GetInt("PolicyAgreed"), 1);
    EXPECT_EQ(again.GetRows("List"), c.rows);
    EXPECT_EQ(log.size(), c.log_lines) << "the next write left out what was not ours";
  }
}

TEST_F(SettingsTest, SettingRowsReplacesTheKeyAndNoRowsRemoveIt) {
  const fs::path path = dir / "settings.json";
  {
    Settings s(path.string(), Recorder());
    s.SetInt("Garage", 7);
    s.SetRows("Garage", {{1, 2}, {3, 4}});
    EXPECT_EQ(s.GetInt("Garage", -1), -1) << "rows in place of the integer";
  }
  EXPECT_EQ(nlohmann::json::parse(ReadFile(path))["Garage"], nlohmann::json::parse("[[1, 2], [3, 4]]"));
  EXPECT_NE(ReadFile(path).find("[[1,2],[3,4]]"), std::string::npos) << "a key's rows on one line:\n" << ReadFile(path);
  {
    Settings s(path.string(), Recorder());
    EXPECT_EQ(s.GetRows("Garage"), (Settings::Rows{{1, 2}, {3, 4}}));
    s.SetRows("Garage", {});
  }
  EXPECT_FALSE(nlohmann::json::parse(ReadFile(path)).contains("Garage"));
}

// Whatever is at the path that is not a regular file: never opened, never replaced, never waited on.
TEST_F(SettingsTest, NonRegularFilesAreNeverOpenedOrReplaced) {
  struct Row {
    const char* title;
    std::function<void(const fs::path&)> make;
    const char* log_says;
  };
  const Row rows[] = {
      {"directory", [](const fs::path& p) { fs::create_directories(p / "inside"); }, "is a directory"},
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
      {"link_to_fifo",
       [this](const fs::path& p) {
         ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
         fs::create_symlink(dir / "pipe", p);
       },
       "is a FIFO"},
      {"link_to_nothing", [this](const fs::path& p) { fs::create_symlink(dir / "gone", p); }, "link to nothing"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.title);
    // The rows share one folder, so each starts by emptying it. For a symbolic link remove_all
    // deletes the link and does not follow it.
    for (auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    log.clear();
    const fs::path path = dir / "settings.json";
    r.make(path);
    const auto before = Files();
    // A store that blocked on the FIFO would never come back: the watch ends the test instead.
    auto made = std::async(std::launch::async, [&] {
      Settings s(path.string(), Recorder());
      s.SetInt("PolicyAgreed", 1);
      return std::make_pair(s.Persists(), s.GetInt("PolicyAgreed"));
    });
    if (made.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      ADD_FAILURE() << "the store blocked on " << r.title;
      // Returning is no way out: the destructor of a future from std::async waits for its thread,
      // which is the one that hangs. _Exit ends the process without running destructors.
      std::_Exit(1);
    }
    // get() also orders the two threads: the log was filled on the other one and may be read here
    // only after this call.
    auto [persists, value] = made.get();
    EXPECT_FALSE(persists);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(r.log_says), std::string::npos) << log[0];
    EXPECT_EQ(Files(), before) << "nothing made, nothing replaced";
    struct stat st {};
    // lstat looks at the link itself. stat would follow it, so it would miss a link swapped for
    // something else and would fail on the link to nothing.
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode));
  }
}

TEST_F(SettingsTest, PathThatCannotBeLookedAtCostsOnlyTheStoredValue) {
  // A regular file where the directory should be: nothing can be read or written there.
  WriteFile(dir / "blocked", "x");
  const fs::path path = dir / "blocked" / "settings.json";
  Settings s(path.string(), Recorder());
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot be looked at"), std::string::npos) << log[0];
  s.SetInt("PolicyAgreed", 1);
  EXPECT_EQ(s.GetInt("PolicyAgreed"), 1) << "the value holds for this run";
  EXPECT_EQ(ReadFile(dir / "blocked"), "x");
  Settings next_launch(path.string(), [](const std::string&) {});
  // A second store on the same path finds no value and falls back to 0, which shows that the 1
  // above lived in memory only.
  EXPECT_EQ(next_launch.GetInt("PolicyAgreed"), 0);
}

TEST_F(SettingsTest, WriteThatFailsLeavesNoDirectoryItMadeBehind) {
  struct Case {
    fs::path path;
    const char* says;
  } cases[] = {
      // A name that ends in '/' is a directory: nothing is made for it at all.
      {dir / "new" / "sub" / "", "names a directory"},
      // The temporary file's name is too long for the file system: made after the directories.
      {dir / "new" / "sub" / std::string(250, 's'), "File name too long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    log.clear();
    Settings s(c.path.string(), Recorder());
    s.SetInt("PolicyAgreed", 1);
    EXPECT_EQ(s.GetInt("PolicyAgreed"), 1) << "the value holds for this run";
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find(c.says), std::string::npos) << log.back();
    EXPECT_EQ(Files(), std::vector<std::string>{});
  }
}

// The file is good when the store opens, so the single log line comes from SetInt. The store
// therefore has to look at the file again just before it writes and may not rely on what it found
// at the start.
TEST_F(SettingsTest, FileThatStopsBeingOursBeforeTheWriteIsLeftAlone) {
  const fs::path path = dir / "settings.json";
  WriteFile(path, R"({"PolicyAgreed": 0})");
  Settings s(path.string(), Recorder());
  WriteFile(path, "notes of a parent");  // another program took the name meanwhile
  s.SetInt("PolicyAgreed", 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot write"), std::string::npos) << log[0];
  EXPECT_EQ(ReadFile(path), "notes of a parent");
  EXPECT_EQ(Files(), (std::vector<std::string>{"settings.json"}));
}

TEST_F(SettingsTest, UnchangedValueDoesNotTouchTheFile) {
  const fs::path path = dir / "settings.json";
  WriteFile(path, "{\"PolicyAgreed\": 1}");
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  struct stat before {};
  ASSERT_EQ(stat(path.c_str(), &before), 0);
  {
    Settings s(path.string(), Recorder());
    s.SetInt("PolicyAgreed", 1);  // every launch of a child who agreed once
  }
  struct stat after {};
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "a write would rename a new file over it";
  // The mask keeps the permission bits and drops the file type, which st_mode holds as well.
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadFile(path), "{\"PolicyAgreed\": 1}");
  EXPECT_TRUE(log.empty()) << log.front();
}

// A write puts a new file in the place of the old one, so the old permissions do not carry over by
// themselves; the store has to set them on the new file.
TEST_F(SettingsTest, WriteKeepsTheModeOfTheFile) {
  const fs::path path = dir / "settings.json";
  WriteFile(path, "{\"PolicyAgreed\": 0}");
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  // The store is a temporary that is gone at the end of this statement, with its write done before
  // the file is examined.
  Settings(path.string(), Recorder()).SetInt("PolicyAgreed", 1);
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(path))["PolicyAgreed"], 1);
}

// Renaming a new file over the link's own path would turn the link into a regular file and leave
// the real settings stale. The write has to go to the link's target, and the file list shows that
// no temporary file stays in either folder.
TEST_F(SettingsTest, LinkToASettingsFileStaysALink) {
  WriteFile(dir / "real" / "settings.json", "{\"PolicyAgreed\": 0}");
  const fs::path link = dir / "settings.json";
  fs::create_symlink(dir / "real" / "settings.json", link);
  Settings s(link.string(), Recorder());
  ASSERT_TRUE(s.Persists());
  s.SetInt("PolicyAgreed", 1);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(nlohmann::json::parse(ReadFile(dir / "real" / "settings.json"))["PolicyAgreed"], 1);
  EXPECT_EQ(Files(), (std::vector<std::string>{"real", "real/settings.json", "settings.json"}));
}

// A leftover is a regular file named after the settings file, then ".tmp-" and exactly six
// characters. Only AbC123 and zz9900 qualify. "short" has five, AbC1234 has seven, and the last
// two have fitting names but are a folder and a link.
TEST_F(SettingsTest, LeftoversOfAKilledWriteAreRemovedAndNothingElse) {
  const fs::path path = dir / "settings.json";
  WriteFile(path, "{\"PolicyAgreed\": 1}");
  WriteFile(dir / "settings.json.tmp-AbC123", "{\"Policy");  // a write killed before its rename
  WriteFile(dir / "settings.json.tmp-zz9900", "");
  WriteFile(dir / "settings.json.tmp-short", "not ours: not six letters");
  WriteFile(dir / "settings.json.tmp-AbC1234", "not ours: seven");
  WriteFile(dir / "other.json.tmp-AbC123", "not ours: another file's");
  fs::create_directories(dir / "settings.json.tmp-DIR000");
  fs::create_symlink(dir / "other.json.tmp-AbC123", dir / "settings.json.tmp-LNK000");
  Settings s(path.string(), Recorder());
  EXPECT_EQ(s.GetInt("PolicyAgreed"), 1);
  // Two files are removed and two lines are logged.
  EXPECT_EQ(log.size(), 2u);
  EXPECT_EQ(Files(), (std::vector<std::string>{"other.json.tmp-AbC123", "settings.json", "settings.json.tmp-AbC1234",
                                               "settings.json.tmp-DIR000", "settings.json.tmp-LNK000",
                                               "settings.json.tmp-short"}));
}

// Before consent nothing reaches the disk: the values hold in memory, and the write that stores
// the consent stores them all at once.
TEST_F(SettingsTest, WritesNothingUntilTheKeyItWaitsForIsSet) {
  const fs::path path = dir / "cfg" / "settings.json";
  Settings s(path.string(), Recorder());
  s.WriteOnlyAfter("PolicyAgreed");
  s.SetInt("PlayDay", 20270101);
  s.SetInts({{"Music", 0}, {"PlaySeconds", 12}});
  EXPECT_EQ(s.GetInt("Music", 1), 0) << "the value holds for this run";
  EXPECT_FALSE(fs::exists(dir / "cfg")) << "no file, no folder";
  s.SetInt("PolicyAgreed", 0);
  EXPECT_FALSE(fs::exists(path)) << "0 is no consent";
  s.SetInt("PolicyAgreed", 1);
  EXPECT_EQ(nlohmann::json::parse(ReadFile(path)),
            nlohmann::json({{"Music", 0}, {"PlayDay", 20270101}, {"PlaySeconds", 12}, {"PolicyAgreed", 1}}));
}

TEST_F(SettingsTest, EmptyPathKeepsEverythingInMemory) {
  Settings s("", Recorder());
  EXPECT_FALSE(s.Persists());
  s.SetInt("PolicyAgreed", 1);
  EXPECT_EQ(s.GetInt("PolicyAgreed"), 1);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(Files().empty());
}

TEST_F(SettingsTest, EveryWriteReplacesTheWholeFile) {
  const fs::path path = dir / "settings.json";
  Settings s(path.string(), Recorder());
  for (int k = 0; k < 20; ++k) s.SetInt("k" + std::to_string(k % 3), k);
  EXPECT_EQ(Files(), (std::vector<std::string>{"settings.json"}));
  // The last write to each key wins: k runs to 19, so k0 ends with 18, k1 with 19 and k2 with 17.
  // All three must be present although each write changed only one.
  EXPECT_EQ(nlohmann::json::parse(ReadFile(path)), (nlohmann::json{{"k0", 18}, {"k1", 19}, {"k2", 17}}));
}

// Restores an environment variable when the test ends.
class EnvGuard {
 public:
  // Copies the old value, since the pointer from getenv may no longer be valid after setenv. The
  // name is kept as a pointer only, so it must outlive the guard, as a string literal does.
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
    // An empty optional means that the variable was not set at all, which is different from set
    // but empty, so it is removed again and not set to "".
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  void Set(const char* value) {
    if (value)
      setenv(name_, value, 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SettingsDefaultPath, FollowsTheConfigDirectoryOfTheUser) {
  struct Row {
    const char* xdg;
    const char* home;
    const char* want;
  };
  // An XDG_CONFIG_HOME that is unset, empty or relative is passed over in favour of .config under
  // HOME. With neither variable the result is a bare file name, relative to the working directory.
  const Row rows[] = {
      {"/xdg", "/home/kid", "/xdg/pedalworks/settings.json"},
      {nullptr, "/home/kid", "/home/kid/.config/pedalworks/settings.json"},
      {"", "/home/kid", "/home/kid/.config/pedalworks/settings.json"},
      {"relative/dir", "/home/kid", "/home/kid/.config/pedalworks/settings.json"},
      {nullptr, nullptr, "pedalworks-settings.json"},
  };
  // The guards stand outside the loop: each row sets both variables afresh, and the user's own
  // values come back once, at the end, even if a check fails.
  EnvGuard xdg("XDG_CONFIG_HOME"), home("HOME");
  for (const Row& r : rows) {
    xdg.Set(r.xdg);
    home.Set(r.home);
    EXPECT_EQ(Settings::DefaultPath(), r.want) << "XDG_CONFIG_HOME=" << (r.xdg ? r.xdg : "(unset)")
                                                << " HOME=" << (r.home ? r.home : "(unset)");
  }
}

}  // namespace
}  // namespace pw
