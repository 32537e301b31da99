#include "platform/settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/file_open.h"

namespace pw {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// What lies at the store's file, looked at without ever blocking.
struct Look {
  enum Kind { Missing, Ours, Foreign } kind = Missing;
  std::string reason;  // for Foreign: what the file is, in words for the log
  std::map<std::string, int> values;
  std::map<std::string, Settings::Rows> rows;
  std::vector<std::string> dropped_rows;  // list values that are not rows of integers
  bool blank = false;  // an empty file of ours
  std::string dropped;  // the values of a file of ours that are not 32-bit integers, in words
  mode_t mode = 0600;  // the file's permission bits, kept by the next write
};

bool FitsInt(const json& v) {
  // nlohmann keeps a number without a sign as unsigned; it counts as an integer too.
  return v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                : v.is_number_integer() && v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
}

// A list of rows of 32-bit integers, or nothing.
std::optional<Settings::Rows> RowsOf(const json& list) {
  Settings::Rows rows;
  for (const json& row : list) {
    if (!row.is_array()) return std::nullopt;
    std::vector<int>& out = rows.emplace_back();
    for (const json& v : row) {
      if (!FitsInt(v)) return std::nullopt;
      out.push_back(static_cast<int>(v.get<int64_t>()));
    }
  }
  return rows;
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// Reads the file at `path` (links followed) and says whether it is a settings file of ours. A
// non-regular file is never opened, so a FIFO cannot hang the game and a device sees no open.
Look Inspect(const std::string& path) {
  Look look;
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return look;
    look.kind = Look::Foreign;
    look.reason = std::string("cannot be looked at (") + std::strerror(errno) + ")";
    return look;
  }
  look.kind = Look::Foreign;
  if (!S_ISREG(st.st_mode)) {
    look.reason = KindOf(st.st_mode);
    return look;
  }
  if (st.st_size > Settings::kMaxFileBytes) {
    look.reason = "is larger than any settings file (" + std::to_string(st.st_size) + " bytes)";
    return look;
  }
  std::string text;
  int fd = OpenFileToRead(path, look.reason);
  if (fd < 0) return look;
  struct stat opened {};
  const bool read = fstat(fd, &opened) == 0 && ReadAll(fd, Settings::kMaxFileBytes, text, look.reason);
  close(fd);
  if (!read) {
    if (text.size() > static_cast<size_t>(Settings::kMaxFileBytes)) look.reason = "is larger than any settings file";
    return look;
  }
  look.mode = opened.st_mode & 07777;
  if (IsBlank(text)) {
    look.kind = Look::Ours;
    look.blank = true;
    return look;
  }
  json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    look.reason = "is not JSON";
    return look;
  }
  if (!doc.is_object()) {
    look.reason = "holds " + std::string(doc.type_name()) + ", not a settings object";
    return look;
  }
  // A value that is not a 32-bit integer costs only itself: it reads as its key's default and the
  // next write leaves it out. A file most of whose values are not ours (a package file, another
  // program's settings) is not ours at all.
  size_t bad = 0;
  std::string first_bad;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const json& v = it.value();
    if (v.is_array()) {
      if (std::optional<Settings::Rows> rows = RowsOf(v))
        look.rows[it.key()] = std::move(*rows);
      else
        look.dropped_rows.push_back(it.key());
      continue;
    }
    if (!FitsInt(v)) {
      if (bad++ == 0) first_bad = it.key();
      continue;
    }
    look.values[it.key()] = static_cast<int>(v.get<int64_t>());
  }
  if (bad > look.values.size() + look.rows.size()) {
    look.reason = "holds '" + first_bad + "', which is not a 32-bit integer, so it is not a settings object";
    look.values.clear();
    look.rows.clear();
    look.dropped_rows.clear();
    return look;
  }
  if (bad > 0)
    look.dropped = "'" + first_bad + "'" + (bad > 1 ? " and " + std::to_string(bad - 1) + " more" : std::string());
  look.kind = Look::Ours;
  return look;
}

// Removes the directories a failed write made, deepest first; one that is no longer empty (or
// was never made) stays.
void RemoveMade(const std::vector<fs::path>& made) {
  for (const fs::path& p : made) rmdir(p.c_str());
}

// mkstemp fills the six X with letters and digits.
bool IsOurTemporary(const std::string& name, const std::string& base) {
  const std::string prefix = base + ".tmp-";
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t k = prefix.size(); k < name.size(); ++k) {
    char c = name[k];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

Settings::Settings(std::string path, std::function<void(const std::string&)> log)
    : path_(std::move(path)), target_(path_), log_(std::move(log)) {
  Read();
}

void Settings::Log(const std::string& line) const {
  if (log_)
    log_(line);
  else
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Settings::Read() {
  if (path_.empty()) return;  // a store in memory only (tests, `--settings ""`)
  const std::string kept = "; it is left as it is, and the settings are kept for this run only";
  struct stat link {};
  if (lstat(path_.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    std::error_code ec;
    fs::path real = fs::canonical(path_, ec);
    if (ec) {
      foreign_ = true;
      Log("settings: " + path_ + " is a link to nothing we can use (" + ec.message() + ")" + kept);
      return;
    }
    target_ = real.string();
  }
  Look look = Inspect(target_);
  if (look.kind == Look::Foreign) {
    foreign_ = true;
    Log("settings: " + path_ + " " + look.reason + kept);
    return;
  }
  RemoveLeftovers();
  if (look.kind == Look::Missing) {
    Log("settings: no file at " + path_ + " yet; every setting reads as its default");
  } else if (look.blank) {
    Log("settings: " + path_ + " is empty; every setting reads as its default");
  } else if (!look.dropped.empty()) {
    Log("settings: " + path_ + ": " + look.dropped + " not a 32-bit integer; it reads as its default and the next write leaves it out");
  }
  for (const std::string& key : look.dropped_rows)
    Log("settings: '" + key + "' in " + path_ + " is not a list of rows of whole numbers; it reads as empty");
  values_ = std::move(look.values);
  rows_ = std::move(look.rows);
}

void Settings::RemoveLeftovers() const {
  const fs::path target(target_);
  const std::string base = target.filename().string();
  const fs::path dir = target.parent_path();
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return;
  std::vector<std::string> stale;
  while (dirent* e = readdir(d)) {
    if (IsOurTemporary(e->d_name, base)) stale.push_back(e->d_name);
  }
  closedir(d);
  for (const std::string& name : stale) {
    const fs::path p = dir / name;
    struct stat st {};
    // Only regular files: never a link, a directory or anything else that happens to match.
    if (lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(p.c_str()) == 0)
      Log("settings: removed " + p.string() + ", left by a write that did not finish");
  }
}

int Settings::GetInt(const std::string& key, int def) const {
  auto it = values_.find(key);
  return it == values_.end() ? def : it->second;
}

void Settings::SetInt(const std::string& key, int value) { SetInts({{key, value}}); }

void Settings::SetInts(std::initializer_list<std::pair<std::string, int>> values) {
  std::string changed;
  for (const auto& [key, value] : values) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) continue;  // unchanged: the file stays untouched
    values_[key] = value;  // holds for this run even if the file cannot be written
    rows_.erase(key);
    changed += (changed.empty() ? "'" : ", '") + key + "'";
  }
  if (!changed.empty()) Save(changed);
}

const Settings::Rows& Settings::GetRows(const std::string& key) const {
  static const Rows kNone;
  auto it = rows_.find(key);
  return it == rows_.end() ? kNone : it->second;
}

void Settings::SetRows(const std::string& key, Rows rows) {
  auto it = rows_.find(key);
  const bool held = it != rows_.end() || values_.count(key);
  if (it != rows_.end() ? it->second == rows : rows.empty() && !held) return;  // unchanged
  values_.erase(key);
  if (rows.empty())
    rows_.erase(key);
  else
    rows_[key] = std::move(rows);
  Save("'" + key + "'");
}

void Settings::Save(const std::string& changed) {
  if (!Persists() || Held()) return;
  std::string error;
  if (!Write(error)) Log("settings: cannot write " + path_ + " (" + error + "); " + changed + " kept for this run only");
}

bool Settings::Held() const { return !written_after_.empty() && GetInt(written_after_) == 0; }

bool Settings::Write(std::string& error) const {
  // Look again: whatever took the file's place since the start is not ours to replace.
  Look look = Inspect(target_);
  if (look.kind == Look::Foreign) {
    error = "it " + look.reason + " now, and is left as it is";
    return false;
  }
  if (target_.ends_with('/')) {
    error = "the name ends in '/', so it names a directory, not a file";
    return false;
  }
  const fs::path target(target_);
  const fs::path dir = target.parent_path();
  // The directories this write makes, deepest first: a write that fails removes them again.
  std::vector<fs::path> made;
  if (look.kind == Look::Missing && !dir.empty()) {
    std::error_code ec;
    for (fs::path p = dir; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
      made.push_back(p);
      if (p == p.parent_path()) break;
    }
    fs::create_directories(dir, ec);
    if (ec) {
      error = "cannot make the directory " + dir.string() + ": " + ec.message();
      RemoveMade(made);
      return false;
    }
  }
  json doc = json::object();
  for (auto& [k, v] : values_) doc[k] = v;
  for (auto& [k, rows] : rows_) doc[k] = rows;
  // One key a line, and a key's rows on that line too: the file stays short and readable.
  std::string text = doc.empty() ? "{}" : "{";
  for (auto it = doc.begin(); it != doc.end(); ++it)
    text += (it == doc.begin() ? "\n  " : ",\n  ") + json(it.key()).dump() + ": " + it.value().dump();
  text += doc.empty() ? "\n" : "\n}\n";

  // The temporary file sits beside the target so the rename stays on one file system.
  std::string tmp = target_ + ".tmp-XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) {
    error = std::strerror(errno);
    RemoveMade(made);
    return false;
  }
  auto fail = [&](const char* what) {
    error = std::string(what) + ": " + std::strerror(errno);
    if (fd >= 0) close(fd);
    unlink(tmp.c_str());
    RemoveMade(made);
    return false;
  };
  for (size_t done = 0; done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("write");
    done += static_cast<size_t>(n);
  }
  // mkstemp makes the file 0600; a file that was there keeps its own mode.
  if (look.kind == Look::Ours && fchmod(fd, look.mode) != 0) return fail("chmod");
  if (fsync(fd) != 0) return fail("fsync");
  int closing = std::exchange(fd, -1);
  if (close(closing) != 0) return fail("close");
  if (rename(tmp.c_str(), target_.c_str()) != 0) return fail("rename");
  // The rename itself reaches the disk with the directory.
  int dfd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
