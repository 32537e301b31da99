// Text from outside on one line: escaped so that nothing reaches a terminal raw, and cut so that
// both ends of a long message stay readable.

#include <gtest/gtest.h>

#include <string>

#include "platform/text_line.h"

namespace pw {
namespace {

TEST(TextLine, EscapesWhatCouldBreakTheLineOrDriveTheTerminal) {
  struct Case {
    std::string text, line;
  } cases[] = {
      {"plain words", "plain words"},
      {"two\nlines\r", "two\\x0alines\\x0d"},
      {"\x1b[2Jcleared\x7f", "\\x1b[2Jcleared\\x7f"},
      {"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x9a\xb2", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x9a\xb2"},  // letters stay
      {"\xff\xfe", "\\xff\\xfe"},                                                             // not UTF-8
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},                                                   // a C1 control
      {"\xc3", "\\xc3"},                                                                   // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                                                          // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                                                 // a surrogate
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RefusalLine(c.text, 300), c.line) << c.text;
    EXPECT_EQ(OneLine(c.text, 300), c.line) << c.text;
  }
}

TEST(TextLine, ALongLineKeepsBothEndsWithinItsLength) {
  const std::string text = "option '" + std::string(131000, 'y') + "' is unknown";
  const std::string line = RefusalLine(text, 300);
  EXPECT_LE(line.size(), 300u);
  EXPECT_EQ(line.rfind("option 'yyy", 0), 0u);
  EXPECT_TRUE(line.ends_with("yyy' is unknown")) << line;
  EXPECT_NE(line.find("..."), std::string::npos);
  // Escaped bytes count in the length, and letters are never split.
  const std::string letters = RefusalLine(std::string(1000, '\n') + std::string(400, '\xc3') + "\xc3\xa9", 300);
  EXPECT_LE(letters.size(), 300u);
  EXPECT_TRUE(letters.ends_with("\xc3\xa9"));
  std::string wide;
  for (int k = 0; k < 400; ++k) wide += "\xc3\xa9";
  const std::string cut = RefusalLine(wide, 300);
  EXPECT_LE(cut.size(), 300u);
  EXPECT_EQ(cut.find("\xc3."), std::string::npos) << "a letter split at the cut";
  EXPECT_EQ(cut.find(".\xa9"), std::string::npos) << "a letter split at the cut";
}

}  // namespace
}  // namespace pw
