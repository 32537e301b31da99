#pragma once
// The settings store: integers by key, kept across launches in one small JSON file
// ({"PolicyAgreed": 1}). The game stores its consent flag here, and what a parent sets in the
// parents' corner with the day's play time. A key may instead hold rows of integers
// ({"Garage": [[3, 5, 4, 2, 20270103]]}), for a short list of records such as the bicycles the
// child has made; a list value that is not rows of 32-bit integers reads as no rows (one log line)
// and costs only that key, which the next write leaves out.
//
// The store only ever writes its own file. When the store is made it looks at the path once:
// - nothing there (or an empty file): the values start as defaults and the first SetInt makes
//   the file;
// - a regular file holding a JSON object of 32-bit integers: those are the values, and later
//   writes replace it; a value of another kind costs only itself (it reads as its key's default
//   and the next write leaves it out), as long as at least half of the values are integers;
// - anything else (a file of another program, JSON of another shape, a directory, a FIFO, a
//   device, a link to one of those or to nothing): the file is left exactly as it is, every
//   value lives in memory for this run, and one log line says so.
// Nothing here blocks: a FIFO or a device is never opened for reading or writing.
//
// A write happens only when a value changes. It replaces the whole file atomically (a temporary
// file `<name>.tmp-XXXXXX` beside it, flushed to the disk, given the old file's mode, then renamed
// over it), so a kill mid-write leaves the old file or the new one. The temporary files a killed
// run left behind are removed when the store is made; only names of exactly that pattern beside
// our own file are touched. A link to a settings file is followed: the file it names is
// replaced and the link stays. A file that cannot be written costs only the stored value (one log
// line; the value still holds for this run). Nothing here ever stops the game.

#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>
#include <utility>

namespace pw {

class Settings {
 public:
  // `log` receives the store's diagnostic lines; empty: they go to standard error. An empty path
  // keeps the values in memory only.
  explicit Settings(std::string path, std::function<void(const std::string&)> log = {});

  using Rows = std::vector<std::vector<int>>;

  int GetInt(const std::string& key, int def = 0) const;
  void SetInt(const std::string& key, int value);
  // The rows kept under `key`; none when the key is absent or holds an integer.
  const Rows& GetRows(const std::string& key) const;
  // Keeps the rows under `key` (no rows: the key goes), in place of what it held.
  void SetRows(const std::string& key, Rows rows);
  // Several values in one write of the file.
  void SetInts(std::initializer_list<std::pair<std::string, int>> values);
  // Nothing reaches the file until `key` holds a value other than 0 (the consent flag): until
  // then every value lives in memory, and the write that sets `key` stores them all.
  void WriteOnlyAfter(std::string key) { written_after_ = std::move(key); }
  // Every stored value (what a recorded run notes of the store at its start): the integers, and
  // the keys that hold rows.
  const std::map<std::string, int>& Values() const { return values_; }
  const std::map<std::string, Rows>& RowValues() const { return rows_; }

  const std::string& Path() const { return path_; }
  // False when the values live in memory only: an empty path, or a path that is not ours.
  bool Persists() const { return !path_.empty() && !foreign_; }

  // $XDG_CONFIG_HOME/pedalworks/settings.json, else $HOME/.config/pedalworks/settings.json, else
  // pedalworks-settings.json in the working directory. The directory is made on the first write.
  static std::string DefaultPath();

  // The largest file the store reads; a bigger one is not a settings file of ours.
  static constexpr long kMaxFileBytes = 64 * 1024;

 private:
  void Read();
  void RemoveLeftovers() const;
  bool Write(std::string& error) const;
  void Log(const std::string& line) const;
  // Writes the file for a change of `changed` (the keys, in words), unless held or in memory only.
  void Save(const std::string& changed);
  bool Held() const;

  std::string path_;    // as given
  std::string target_;  // the file really written: path_, or the file a link at path_ names
  bool foreign_ = false;
  std::string written_after_;
  std::function<void(const std::string&)> log_;
  std::map<std::string, int> values_;
  std::map<std::string, Rows> rows_;
};

}  // namespace pw
