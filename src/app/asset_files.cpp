#include "app/asset_files.h"

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_set>

#include "platform/asset_sink.h"
#include "platform/component.h"
#include "platform/scene_loader.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw::app {

std::string AssetDir() {
  if (const char* env = std::getenv("PEDALWORKS_ASSETS"); env && *env) return env;
  return PEDALWORKS_ASSET_DIR;
}

// A front end may take other files than the window's PNGs and WAVs (the web page takes one SVG
// for every density, and MP3s).
#ifndef PEDALWORKS_SPRITE_SUFFIX
#define PEDALWORKS_SPRITE_SUFFIX ".png"
#define PEDALWORKS_DENSE_SPRITE_SUFFIX "@2x.png"
#endif
#ifndef PEDALWORKS_SOUND_SUFFIX
#define PEDALWORKS_SOUND_SUFFIX ".wav"
#endif

std::string SpriteFile(std::string_view name, bool dense) {
  return AssetDir() + "/sprites/" + std::string(name) + (dense ? PEDALWORKS_DENSE_SPRITE_SUFFIX : PEDALWORKS_SPRITE_SUFFIX);
}

std::string SoundFile(std::string_view clip) { return AssetDir() + "/sounds/" + std::string(clip) + PEDALWORKS_SOUND_SUFFIX; }

namespace {

// A name from a scene file, for a message: escaped and short.
std::string Shown(std::string_view name) { return OneLine(name, 60); }

bool Exists(std::string_view image) {
  std::error_code ec;
  return std::filesystem::is_regular_file(SpriteFile(image, false), ec) &&
         std::filesystem::is_regular_file(SpriteFile(image, true), ec);
}

// The images one check has already found, so that a scene of many objects sharing a picture asks
// the file system once per picture, not once per object. Lives for one check only: a file taken
// away between two scene loads is still noticed.
class FoundImages {
 public:
  bool Exists(std::string_view image) {
    if (found_.contains(image)) return true;
    if (!app::Exists(image)) return false;
    found_.emplace(image);
    return true;
  }

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_set<std::string, Hash, std::equal_to<>> found_;
};

bool SoundExists(std::string_view clip) {
  std::error_code ec;
  return std::filesystem::is_regular_file(SoundFile(clip), ec);
}

// Checks the names one object's components give, keeping the first refusal. A name is looked for
// on disk only once it is known to stay inside the assets folder.
class ObjectCheck : public AssetSink {
 public:
  ObjectCheck(const SceneObject& o, bool sounds, FoundImages& found) : o_(o), sounds_(sounds), found_(found) {}

  void Image(std::string_view what, const std::string& name) override {
    if (!refusal.empty() || name.empty() || Outside(what, name)) return;
    if (!found_.Exists(name)) {
      const std::string shown = Shown(name);
      refusal = Object() + std::string(what) + " names the sprite '" + shown + "' but " + SpriteFile(shown, false) +
                " does not exist (add assets/sprites/" + shown + ".svg and build again)";
    }
  }
  void Sound(std::string_view what, const std::string& clip) override {
    if (!sounds_ || !refusal.empty() || clip.empty() || Outside(what, clip)) return;
    if (!SoundExists(clip))
      refusal = Object() + std::string(what) + " names the clip '" + Shown(clip) + "' but " + SoundFile(Shown(clip)) +
                " does not exist (add it to scripts/make-sounds.sh and build again)";
  }

  std::string refusal;

 private:
  std::string Object() const { return "object '" + Shown(o_.Name()) + "': "; }
  bool Outside(std::string_view what, const std::string& name) {
    if (AssetNameStaysInside(name)) return false;
    refusal = Object() + std::string(what) + " names '" + Shown(name) +
              "', which leaves the assets folder (use a name under assets/, without \"..\" or a leading \"/\")";
    return true;
  }

  const SceneObject& o_;
  bool sounds_;
  FoundImages& found_;
};

std::string CheckScene(const World& world, bool sounds) {
  FoundImages found;
  for (SceneObject* o : world.objects().AllObjects()) {
    ObjectCheck check(*o, sounds, found);
    for (const auto& c : o->Components()) {
      c->ListAssets(check);
      if (!check.refusal.empty()) return check.refusal;
    }
  }
  return {};
}

// Hands each image name on, skipping the empty ones.
class ImageNames : public AssetSink {
 public:
  explicit ImageNames(const std::function<void(const std::string&)>& f) : f_(f) {}
  void Image(std::string_view, const std::string& name) override {
    if (!name.empty()) f_(name);
  }
  void Sound(std::string_view, const std::string&) override {}

 private:
  const std::function<void(const std::string&)>& f_;
};

}  // namespace

bool AssetNameStaysInside(std::string_view name) {
  if (name.empty()) return true;
  if (name.front() == '/') return false;
  for (char ch : name) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f || c == '\\') return false;
  }
  // No step of the path may be "..".
  for (size_t at = 0; at <= name.size();) {
    size_t end = name.find('/', at);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(at, end - at) == "..") return false;
    at = end + 1;
  }
  return true;
}

std::string CheckSceneAssets(const World& world) { return CheckScene(world, true); }

std::string CheckSceneImages(const World& world) { return CheckScene(world, false); }

void EachSceneImage(const World& world, const std::function<void(const std::string&)>& f) {
  ImageNames names(f);
  for (SceneObject* o : world.objects().AllObjects())
    for (const auto& c : o->Components()) c->ListAssets(names);
}

}  // namespace pw::app
