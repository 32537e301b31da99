#pragma once
// Text from outside the game (a scene file, the command line) as it goes into one line of a
// terminal or a log: nothing in it can break the line, move the cursor or change the colours.
// Control characters (C0, DEL and the C1 range) and bytes that are not UTF-8 are written as
// \xNN; UTF-8 letters stay as they are.

#include <cstddef>
#include <string>
#include <string_view>

namespace pw {

// A name from a file as it goes into a one-line message: escaped, at most `max` bytes of the
// name kept (cut on a letter's boundary, "..." after a cut).
std::string OneLine(std::string_view text, size_t max);

// A whole message as one line of at most `max` bytes (max >= 16), escaped. A longer one keeps
// its beginning and its end, with "..." between, so both the option and what was wrong with it
// stay readable.
std::string RefusalLine(std::string_view text, size_t max);

// Where a piece of text may be cut without splitting a UTF-8 letter: at most `max` bytes.
size_t CutAt(std::string_view s, size_t max);

}  // namespace pw
