#include "platform/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace pw {

namespace fs = std::filesystem;
using nlohmann::json;

Settings::Settings(std::string path, std::function<void(const std::string&)> log)
    : path_(std::move(path)), log_(std::move(log)) {
  Read();
}

void Settings::Log(const std::string& line) const {
  if (log_)
    log_(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Settings::Read() {
  if (path_.empty()) return;  // a store in memory only (tests, a world without a file)
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    int e = errno;
    if (e == ENOENT)
      Log("settings: no file at " + path_ + " yet; every setting reads as its default");
    else
      Log("settings: cannot read " + path_ + " (" + std::strerror(e) + "); every setting reads as its default");
    return;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    Log("settings: " + path_ + " is empty; every setting reads as its default");
    return;
  }
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    Log("settings: " + path_ + " is not valid JSON; every setting reads as its default, and the next write replaces it");
    return;
  }
  if (!doc.is_object()) {
    Log("settings: " + path_ + " holds " + std::string(doc.type_name()) +
        ", not an object of integers; every setting reads as its default, and the next write replaces it");
    return;
  }
  std::vector<std::string> ignored;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const json& v = it.value();
    // nlohmann keeps a number without a sign as unsigned; it counts as an integer too.
    bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                       : v.is_number_integer() && v.get<int64_t>() >= INT_MIN &&
                                             v.get<int64_t>() <= INT_MAX;
    if (fits)
      values_[it.key()] = static_cast<int>(v.get<int64_t>());
    else
      ignored.push_back("'" + it.key() + "'");
  }
  if (!ignored.empty()) {
    std::string names;
    for (auto& n : ignored) names += (names.empty() ? "" : ", ") + n;
    Log("settings: " + path_ + ": " + names + " not a 32-bit integer; read as the default");
  }
}

int Settings::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

void Settings::SetInt(const std::string& key, int value) {
  values_[key] = value;  // holds for this run even if the file cannot be written
  if (path_.empty()) return;
  std::string error;
  if (!Write(error)) Log("settings: cannot write " + path_ + " (" + error + "); '" + key + "' is kept for this run only");
}

bool Settings::Write(std::string& error) const {
  const fs::path target(path_);
  const fs::path dir = target.parent_path();
  if (!dir.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
      error = "cannot make the directory " + dir.string() + ": " + ec.message();
      return false;
    }
  }
  json doc = json::object();
  for (auto& [k, v] : values_) doc[k] = v;
  const std::string text = doc.dump(2) + "\n";

  // The temporary file sits beside the target so the rename stays on one file system.
  std::string tmp = path_ + ".tmp-XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  auto fail = [&](const char* what) {
    error = std::string(what) + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    unlink(tmp.c_str());
    return false;
  };
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("write");
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) return fail("fsync");
  int closing = std::exchange(fd, -1);
  if (close(closing) != 0) return fail("close");
  if (rename(tmp.c_str(), path_.c_str()) != 0) return fail("rename");
  // The rename itself reaches the disk with the directory.
  int dfd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return true;
}

std::string Settings::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is invalid by its own rules and is ignored.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/pedalworks/settings.json";
  const char* home = std::getenv("HOME");
  if (home && home[0]) return std::string(home) + "/.config/pedalworks/settings.json";
  return "pedalworks-settings.json";
}

}  // namespace pw
