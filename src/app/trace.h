#pragma once
// The event trace: one JSON object per line, each with the game time `t` (seconds), the `frame`
// and the event `ev`. Tools and tests outside the code read it; fields are added, never renamed.

#include <cstdio>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/world_listener.h"

namespace pw::app {

class TraceWriter : public WorldListener {
 public:
  TraceWriter(World& world, const std::string& path);
  ~TraceWriter() override;
  bool Ok() const { return file_ != nullptr; }
  // Why the file could not be opened ("is a FIFO"), when it could not.
  const std::string& Error() const { return error_; }
  // Closes and removes the file, if this run made it: a run refused at its start leaves nothing.
  void Discard();

  void OnScene(int index, const std::string& name) override;
  void OnTap(const SceneObject& o, std::string_view handler, int i) override;
  void OnHold(const SceneObject& o, bool down) override;
  void OnMiss(Vec3 world) override;
  void OnDrag(const SceneObject& o, std::string_view state) override;
  void OnSound(const SceneObject& o, bool play) override;
  void OnParticles(const SceneObject& o, bool play) override;
  void OnLog(LogLevel level, const std::string& text) override;
  void OnAd(std::string_view network, std::string_view what) override;
  void OnCover(bool covered) override;
  void OnSnapshot(const World& world) override;
  // The last line of a run, after the exit snapshot.
  void Finish();

 private:
  void Write(const nlohmann::ordered_json& event);
  World& world_;
  std::FILE* file_ = nullptr;
  std::string path_, error_;
  bool made_ = false;  // the file was not there before this run
};

}  // namespace pw::app
