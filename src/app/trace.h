#pragma once
// The event trace: one JSON object per line, each with the game time `t` (seconds), the `frame`
// and the event `ev`. Tools and tests outside the code read it; fields are added, never renamed.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "app/output_file.h"
#include "platform/world_listener.h"

namespace pw::app {

class TraceWriter : public WorldListener {
 public:
  // Looks at the path; the lines wait in memory until the run has started (output_file.h).
  TraceWriter(World& world, const std::string& path);
  OutputFile& File() { return file_; }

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
  OutputFile file_;
};

}  // namespace pw::app
