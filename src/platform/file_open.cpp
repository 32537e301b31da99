#include "platform/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pw {

namespace {

std::string Failed(const char* what) { return std::string(what) + " (" + std::strerror(errno) + ")"; }

// Opens `path` with `flags` (O_NONBLOCK added: a FIFO swapped in since the look never holds the
// open) and keeps it only if it is a regular file.
int OpenRegular(const std::string& path, int flags, const char* doing, std::string& why) {
  int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = errno == ENOENT ? "does not exist" : errno == ENXIO ? "is a FIFO with no reader" : Failed(doing);
    return -1;
  }
  struct stat opened {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    why = KindOf(opened.st_mode);
    close(fd);
    return -1;
  }
  // Back to blocking reads and writes: a regular file never waits, and a short write is an error.
  const int fl = fcntl(fd, F_GETFL);
  if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode)) return "is a character device";
  if (S_ISBLK(mode)) return "is a block device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

int OpenFileToRead(const std::string& path, std::string& why) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    why = errno == ENOENT ? "does not exist" : Failed("cannot be looked at");
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    why = KindOf(st.st_mode);
    return -1;
  }
  return OpenRegular(path, O_RDONLY, "cannot be read", why);
}

std::string NotAFile(const std::string& path) {
  if (path.empty()) return "is an empty name";
  if (path.back() == '/') return "ends in '/', so it names a directory, not a file";
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return KindOf(st.st_mode);
  return {};
}

std::string NotADirectory(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return {};
  return S_ISREG(st.st_mode) ? "is a file, not a directory" : KindOf(st.st_mode);
}

int OpenFileToWrite(const std::string& path, std::string& why, bool empty) {
  // The program's own standard streams are open already: used as they are, nothing is opened.
  if (path == kStandardOutput || path == kStandardError) {
    const int fd = fcntl(path == kStandardOutput ? 1 : 2, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) why = Failed("cannot be written");
    return fd;
  }
  why = NotAFile(path);
  if (!why.empty()) return -1;
  // Not O_TRUNC: a file is emptied only once it is known to be a regular one.
  int fd = OpenRegular(path, O_WRONLY | O_CREAT, "cannot be written", why);
  if (fd >= 0 && empty && ftruncate(fd, 0) != 0) {
    why = Failed("cannot be emptied");
    close(fd);
    return -1;
  }
  if (fd < 0 && why == "does not exist") why = "cannot be made: its directory does not exist";
  return fd;
}

bool ReadAll(int fd, size_t max, std::string& text, std::string& why) {
  text.clear();
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = Failed("cannot be read");
      return false;
    }
    if (n == 0) return true;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > max) {
      why = "holds more than " + std::to_string(max) + " bytes";
      return false;
    }
  }
}

}  // namespace pw
