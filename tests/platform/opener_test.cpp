// The link opener: only plain web addresses get through, and they reach the opener program as
// one argument, never through a shell.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/opener.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

// The title is also used as the test's name, so it must be unique and made of letters, digits and
// underscores only.
struct LinkCase {
  const char* title;
  // A std::string and not a plain C string, because one row carries a NUL byte in the middle.
  std::string url;
  bool accepted;
};

class OpenerLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(OpenerLink, OnlyPlainWebAddressesReachTheOpener) {
  const LinkCase& c = GetParam();
  std::vector<std::string> opened;
  // Records the address and reports success, so a false from OpenLink can only mean that the link
  // was refused before it got here.
  const auto opener = [&](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  EXPECT_EQ(OpenLink(c.url, opener), c.accepted);
  // The check alone must agree with what OpenLink does, row by row.
  EXPECT_EQ(IsOpenableLink(c.url), c.accepted);
  if (c.accepted) {
    EXPECT_EQ(opened, std::vector<std::string>{c.url}) << "passed on unchanged";
  } else {
    EXPECT_TRUE(opened.empty()) << "a refused address runs nothing";
  }
}

// The length in the NUL row matters: the address is 20 characters, and with the NUL and the x it
// is 22. Without it the string would end at the NUL and become an acceptable address.
INSTANTIATE_TEST_SUITE_P(
    Opener, OpenerLink,
    ::testing::Values(
        LinkCase{"https", "https://example.org/privacy.html", true},
        LinkCase{"http_bare_host", "http://example.org", true},
        LinkCase{"scheme_in_capitals", "HTTPS://Example.org/a?b=c#d", true},
        LinkCase{"shell_characters_stay_text", "https://example.org/a;b|c&d$(id)`id`'\"", true},
        LinkCase{"empty", "", false},
        LinkCase{"scheme_only", "https://", false},
        LinkCase{"no_host", "https:///etc/passwd", false},
        LinkCase{"file", "file:///etc/passwd", false},
        LinkCase{"ftp", "ftp://example.org", false},
        LinkCase{"script", "javascript:alert(1)", false},
        LinkCase{"option_like", "--help", false},
        LinkCase{"leading_space", " https://example.org", false},
        LinkCase{"space_inside", "https://example.org/a b", false},
        LinkCase{"newline", "https://example.org/a\nb", false},
        LinkCase{"tab", "https://example.org/\t", false},
        LinkCase{"nul", std::string("https://example.org/\0x", 22), false},
        LinkCase{"delete", "https://example.org/\x7f", false},
        LinkCase{"one_slash", "http:/example.org", false}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.title); });

// The address is acceptable, so the false comes from the opener and is passed back.
TEST(Opener, TheReplacementDecidesTheAnswer) {
  EXPECT_FALSE(OpenLink("https://example.org", [](const std::string&) { return false; }))
      << "a device that cannot open it";
}

// A stand-in "xdg-open" first on PATH that writes its arguments, one a line, to a file.
class OpenerSpawn : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pedalworks-opener-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so the pattern must be a modifiable
    // string and dir is taken from it afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    if (const char* p = std::getenv("PATH")) old_path = p;
  }
  void TearDown() override {
    // PATH belongs to the whole process, so it is put back for the tests that run later.
    setenv("PATH", old_path.c_str(), 1);
    std::error_code ec;
    // The error code overload keeps a failed cleanup from throwing.
    fs::remove_all(dir, ec);
  }
  void InstallFakeOpener() {
    const fs::path script = dir / "xdg-open";
    // Writes the argument count, then the arguments. The output goes to a temporary name and is
    // renamed when complete, so the waiting test cannot read half a file. The stream is a
    // temporary, closed at the end of this statement before the script is run.
    std::ofstream(script) << "#!/bin/sh\nout=\"$(dirname \"$0\")/args\"\nprintf '%s\\n' \"$#\" \"$@\" > \"$out.tmp\"\n"
                             "mv \"$out.tmp\" \"$out\"\n";
    chmod(script.c_str(), 0755);
  }
  // The opener runs on its own; this waits (at most a few seconds) for what it wrote.
  std::string WaitForArgs() {
    const fs::path args = dir / "args";
    // 500 waits of 10 ms, about 5 seconds. If the file never appears the result is an empty
    // string, which fails the comparison in the test.
    for (int k = 0; k < 500 && !fs::exists(args); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(args);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir;
  std::string old_path;
};

TEST_F(OpenerSpawn, TheAddressIsOneArgumentWithoutAShell) {
  InstallFakeOpener();
  // The old PATH stays behind the new directory because the script itself needs dirname and mv.
  setenv("PATH", (dir.string() + ":" + old_path).c_str(), 1);
  const std::string url = "https://example.org/a;b|c&d$(id)`id`";
  ASSERT_TRUE(OpenLink(url));
  // The leading 1 is the argument count, so an address split into pieces would show even if the
  // text looked alike.
  EXPECT_EQ(WaitForArgs(), "1\n" + url + "\n") << "a shell would have split or expanded it";
}

TEST_F(OpenerSpawn, NoOpenerOnTheMachineGivesFalse) {
  // With the old PATH left out, no real opener on the machine can be found and started.
  setenv("PATH", dir.c_str(), 1);  // an empty directory
  EXPECT_FALSE(OpenLink("https://example.org"));
}

}  // namespace
}  // namespace pw
