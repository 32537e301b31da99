#include "app/trace.h"

#include <nlohmann/json.hpp>


#include <cmath>
#include <utility>

#include "platform/sprite.h"
#include "platform/world.h"

namespace pw::app {

// Ordered, so every line reads t, frame, ev first.
using json = nlohmann::ordered_json;

namespace {
// Scene values to five decimals: the float noise below that helps nobody reading a timeline.
double Round(float v) { return std::round(static_cast<double>(v) * 1e5) / 1e5; }
json Vec(Vec3 v) { return json::array({Round(v.x), Round(v.y), Round(v.z)}); }
// Game time to the millisecond: enough to read a timeline, short enough to read by eye.
double Seconds(double t) { return std::round(t * 1000.0) / 1000.0; }
}  // namespace

TraceWriter::TraceWriter(World& world, const std::string& path) : world_(world), file_(path) {}

void TraceWriter::Write(const json& fields) {
  json line = {{"t", Seconds(world_.Time())}, {"frame", world_.Frame()}};
  line.update(fields);
  std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
  text += '\n';
  file_.Write(text);
}

void TraceWriter::OnScene(int index, const std::string& name) {
  Write({{"ev", "scene"}, {"index", index}, {"name", name}});
}
void TraceWriter::OnTap(const SceneObject& o, std::string_view handler, int i) {
  Write({{"ev", "tap"}, {"object", o.Name()}, {"handler", handler}, {"i", i}});
}
void TraceWriter::OnHold(const SceneObject& o, bool down) {
  Write({{"ev", "hold"}, {"object", o.Name()}, {"state", down ? "down" : "up"}});
}
void TraceWriter::OnDrag(const SceneObject& o, std::string_view state) {
  Write({{"ev", "drag"}, {"object", o.Name()}, {"state", state}});
}
// Where a touch went down in vain, in scene units: a map of where children press and nothing answers.
void TraceWriter::OnMiss(Vec3 at) { Write({{"ev", "miss"}, {"at", json::array({Round(at.x), Round(at.y)})}}); }
void TraceWriter::OnSound(const SceneObject& o, bool play) {
  Write({{"ev", "sound"}, {"object", o.Name()}, {"state", play ? "play" : "stop"}});
}
void TraceWriter::OnParticles(const SceneObject& o, bool play) {
  Write({{"ev", "particles"}, {"object", o.Name()}, {"state", play ? "play" : "stop"}});
}
void TraceWriter::OnLog(LogLevel level, const std::string& text) {
  Write({{"ev", "log"}, {"level", LogLevelName(level)}, {"text", text}});
}
void TraceWriter::OnAd(std::string_view network, std::string_view what) {
  Write({{"ev", "ad"}, {"network", network}, {"what", what}});
}
// A full-screen ad covers the game ("on") or went ("off"); `t` stands still in between, and
// `run_t` counts the seconds of every frame.
void TraceWriter::OnCover(bool covered) {
  Write({{"ev", "cover"}, {"state", covered ? "on" : "off"}, {"run_t", Seconds(world_.RunTime())}});
}

void TraceWriter::Finish() {
  Write({{"ev", "quit"}});
  file_.Flush();
}

void TraceWriter::OnSnapshot(const World& world) {
  json objects = json::array();
  for (const SceneObject* o : world.objects().AllObjects()) {
    json entry = {{"name", o->Name()},
                  {"active", o->ActiveSelf()},
                  {"active_in_hierarchy", o->ActiveInHierarchy()},
                  {"local_position", Vec(o->LocalPosition())},
                  {"world_position", Vec(o->Position())},
                  {"local_euler", Vec(o->LocalEuler())},
                  {"local_scale", Vec(o->LocalScale())},
                  {"tag", o->Tag()}};
    if (const auto* sprite = o->Get<SpriteRenderer>()) {
      const Color& c = sprite->color;
      entry["color"] = json::array({Round(c.r), Round(c.g), Round(c.b), Round(c.a)});
      entry["sorting_order"] = sprite->sorting_order;
    }
    objects.push_back(std::move(entry));
  }
  Write({{"ev", "snapshot"}, {"objects", std::move(objects)}});
}

}  // namespace pw::app
