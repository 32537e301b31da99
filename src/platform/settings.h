#pragma once
// The settings store: integers by key, kept across launches in one small JSON file
// ({"PolicyAgreed": 1}). The game stores only its consent flag here.
//
// The file is read once, when the store is made; every SetInt writes the whole file at once and
// atomically (a temporary file in the same directory, flushed to the disk, then renamed over the
// old one), so a crash mid-write leaves the old file or the new one, never half of one. A file
// that is missing, empty, not JSON or of the wrong shape reads as defaults and costs one log
// line; a file that cannot be written costs only the stored value (one log line; the value still
// holds for this run). Nothing here ever stops the game.

#include <functional>
#include <map>
#include <string>

namespace pw {

class Settings {
 public:
  // `log` receives the store's diagnostic lines; empty: they go to standard error. An empty path
  // keeps the values in memory only.
  explicit Settings(std::string path, std::function<void(const std::string&)> log = {});

  int GetInt(const std::string& key, int def = 0) const;
  void SetInt(const std::string& key, int value);

  const std::string& Path() const { return path_; }

  // $XDG_CONFIG_HOME/pedalworks/settings.json, else $HOME/.config/pedalworks/settings.json, else
  // pedalworks-settings.json in the working directory. The directory is made on the first write.
  static std::string DefaultPath();

 private:
  void Read();
  bool Write(std::string& error) const;
  void Log(const std::string& line) const;

  std::string path_;
  std::function<void(const std::string&)> log_;
  std::map<std::string, int> values_;
};

}  // namespace pw
