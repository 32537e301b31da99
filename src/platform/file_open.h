#pragma once
// Files named from outside the game (the command line, a scene table) are opened so that
// nothing waits: whatever lies at the path is looked at first, and only a regular file is
// opened, without blocking, and looked at again once open (it may have been swapped since). A
// FIFO, a device, a socket or a directory where a file is expected is refused at once, in words
// for a one-line message ("is a FIFO").

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace pw {

// What a file of this mode is, in words: "is a directory", "is a FIFO", ...
std::string KindOf(mode_t mode);

// Why `path` cannot name a file the game writes, looked at without opening it: "" when it is
// a regular file or nothing yet; else what it is ("is a FIFO", "ends in '/' ...").
std::string NotAFile(const std::string& path);

// Why `path` cannot name a directory the game writes into: "" when it is a directory or
// nothing yet; else what it is.
std::string NotADirectory(const std::string& path);

// The regular file at `path` opened for reading: its descriptor, or -1 with `why` set
// ("does not exist", "is a FIFO", "cannot be read (Permission denied)").
int OpenFileToRead(const std::string& path, std::string& why);

// The names of the program's own standard output and error.
inline constexpr const char* kStandardOutput = "/dev/stdout";
inline constexpr const char* kStandardError = "/dev/stderr";

// The regular file at `path` opened for writing, made if missing (mode 0666 less the umask) and
// emptied if there: its descriptor, or -1 with `why` set. Nothing else is made on the way: a
// missing directory is refused. A path that ends in '/' names a directory and is refused.
// kStandardOutput and kStandardError are the program's own streams, written as they are. With
// `empty` false a file that is there keeps what it holds (the caller empties it later).
int OpenFileToWrite(const std::string& path, std::string& why, bool empty = true);

// All of the open file `fd`, at most `max` bytes; false with `why` set if it cannot be read or
// holds more. The descriptor stays open.
bool ReadAll(int fd, size_t max, std::string& text, std::string& why);

}  // namespace pw
