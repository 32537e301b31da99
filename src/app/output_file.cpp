#include "app/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file_open.h"

namespace pw::app {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  if (path_ != kStandardOutput && path_ != kStandardError) error_ = NotAFile(path_);
}

OutputFile::~OutputFile() {
  if (file_) std::fclose(file_);
}

bool OutputFile::Open() {
  if (!error_.empty()) return false;
  struct stat st {};
  made_ = stat(path_.c_str(), &st) != 0 && errno == ENOENT;
  const int fd = OpenFileToWrite(path_, error_, /*empty=*/false);
  if (fd < 0) {
    made_ = false;
    return false;
  }
  file_ = fdopen(fd, "w");
  if (!file_) {
    error_ = std::string("cannot be written (") + std::strerror(errno) + ")";
    close(fd);
    if (made_) unlink(path_.c_str());
    made_ = false;
    return false;
  }
  return true;
}

bool OutputFile::Begin() {
  if (!file_) return false;
  if (begun_) return true;
  // The program's own standard streams are written as they are, never emptied.
  if (path_ != kStandardOutput && path_ != kStandardError && ftruncate(fileno(file_), 0) != 0) {
    error_ = std::string("cannot be emptied (") + std::strerror(errno) + ")";
    return false;
  }
  begun_ = true;
  std::fwrite(waiting_.data(), 1, waiting_.size(), file_);
  std::string().swap(waiting_);
  return true;
}

void OutputFile::Discard() {
  if (file_) std::fclose(std::exchange(file_, nullptr));
  if (made_) unlink(path_.c_str());
  made_ = false;
  std::string().swap(waiting_);
}

void OutputFile::Write(std::string_view text) {
  if (begun_) {
    if (file_) std::fwrite(text.data(), 1, text.size(), file_);
  } else {
    waiting_.append(text);
  }
}

void OutputFile::Flush() {
  if (file_) std::fflush(file_);
}

}  // namespace pw::app
