// The settings store on real files: whatever the file holds, the game reads defaults or values
// and goes on; writes replace the file whole and leave no temporary file behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::function<void(const std::string&)> Recorder() {
    return [this](const std::string& line) { log.push_back(line); };
  }
  static void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every file in the directory tree, so a stray temporary file shows.
  std::vector<std::string> Files() const {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) out.push_back(fs::relative(e.path(), dir).string());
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

TEST_P(SettingsFile, ReadsValuesOrDefaultsAndTheNextWriteMakesAGoodFile) {
  const FileCase& c = GetParam();
  const fs::path path = dir / "cfg" / "settings.json";
  if (c.content) WriteFile(path, *c.content);

  {
    Settings s(path.string(), Recorder());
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

  // The file now parses, keeps the good values it had and holds the new one.
  auto doc = nlohmann::json::parse(ReadFile(path));
  EXPECT_EQ(doc["Volume"], 3);
  log.clear();
  Settings again(path.string(), Recorder());
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(again.GetInt("Volume"), 3);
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
        FileCase{"garbage", "{\"PolicyAgreed\": 1,", 7, 7, 1, "not valid JSON"},
        FileCase{"binary", std::string("\x00\xff\x13", 3), 7, 7, 1, "not valid JSON"},
        FileCase{"list", "[1, 2]", 7, 7, 1, "array"},
        FileCase{"number", "1", 7, 7, 1, "number"},
        FileCase{"wrong_value_types", R"({"PolicyAgreed": "yes", "Other": 2.5})", 7, 7, 1, "'Other', 'PolicyAgreed'"},
        FileCase{"too_big", R"({"PolicyAgreed": 4294967296, "Other": -2, "Huge": 18446744073709551615})", 7, -2, 1, "'Huge', 'PolicyAgreed'"},
        FileCase{"valid", R"({"PolicyAgreed": 1, "Other": -5})", 1, -5, 0, ""}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.title); });

TEST_F(SettingsTest, UnwritableFileCostsOnlyTheStoredValue) {
  // A regular file where the directory should be: no write can succeed, even as root.
  WriteFile(dir / "blocked", "x");
  const fs::path path = dir / "blocked" / "settings.json";
  Settings s(path.string(), Recorder());
  log.clear();
  s.SetInt("PolicyAgreed", 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot write"), std::string::npos) << log[0];
  EXPECT_EQ(s.GetInt("PolicyAgreed"), 1) << "the value holds for this run";
  Settings next_launch(path.string(), [](const std::string&) {});
  EXPECT_EQ(next_launch.GetInt("PolicyAgreed"), 0);
}

TEST_F(SettingsTest, FailedRenameRemovesItsTemporaryFile) {
  // The store's path is a directory: the temporary file is written, the rename over it fails.
  const fs::path path = dir / "settings.json";
  fs::create_directories(path);
  Settings s(path.string(), Recorder());
  log.clear();
  s.SetInt("PolicyAgreed", 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("rename"), std::string::npos) << log[0];
  EXPECT_EQ(Files(), (std::vector<std::string>{"settings.json"}));
}

TEST_F(SettingsTest, EveryWriteReplacesTheWholeFile) {
  const fs::path path = dir / "settings.json";
  Settings s(path.string(), Recorder());
  for (int k = 0; k < 20; ++k) s.SetInt("k" + std::to_string(k % 3), k);
  EXPECT_EQ(Files(), (std::vector<std::string>{"settings.json"}));
  EXPECT_EQ(nlohmann::json::parse(ReadFile(path)), (nlohmann::json{{"k0", 18}, {"k1", 19}, {"k2", 17}}));
}

// Restores an environment variable when the test ends.
class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() {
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
  const Row rows[] = {
      {"/xdg", "/home/kid", "/xdg/pedalworks/settings.json"},
      {nullptr, "/home/kid", "/home/kid/.config/pedalworks/settings.json"},
      {"", "/home/kid", "/home/kid/.config/pedalworks/settings.json"},
      {"relative/dir", "/home/kid", "/home/kid/.config/pedalworks/settings.json"},
      {nullptr, nullptr, "pedalworks-settings.json"},
  };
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
