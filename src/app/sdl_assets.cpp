#include "app/sdl_assets.h"

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_set>

#include "platform/audio.h"
#include "platform/particles.h"
#include "platform/scene_loader.h"
#include "platform/tap_button.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/world.h"

namespace pw::app {

std::string AssetDir() {
  if (const char* env = std::getenv("PEDALWORKS_ASSETS"); env && *env) return env;
  return PEDALWORKS_ASSET_DIR;
}

std::string SpriteFile(std::string_view name, bool dense) {
  return AssetDir() + "/sprites/" + std::string(name) + (dense ? "@2x.png" : ".png");
}

std::string SoundFile(std::string_view clip) { return AssetDir() + "/sounds/" + std::string(clip) + ".wav"; }

namespace {

std::string Shown(std::string_view name);

std::string Missing(const SceneObject& o, std::string_view what, std::string_view image) {
  const std::string name = Shown(image);
  return "object '" + Shown(o.Name()) + "': " + std::string(what) + " names the sprite '" + name + "' but " +
         SpriteFile(name, false) + " does not exist (add assets/sprites/" + name + ".svg and build again)";
}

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

std::string CheckImages(const World& world, FoundImages& found);

bool SoundExists(std::string_view clip) {
  std::error_code ec;
  return std::filesystem::is_regular_file(SoundFile(clip), ec);
}

// A name from a scene file, for a message: escaped and short.
std::string Shown(std::string_view name) { return OneLine(name, 60); }

// Every asset name the object's components give, with what names it.
template <class F>
void EachAssetName(const SceneObject& o, F&& f) {
  for (const auto& c : o.Components()) {
    if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get())) {
      f("its sprite", s->image);
    } else if (auto* e = dynamic_cast<const ParticleEmitter*>(c.get())) {
      f("its particle emitter", e->image);
    } else if (auto* a = dynamic_cast<const SpriteAnimator*>(c.get())) {
      for (const SpriteClip& clip : a->clips)
        for (const std::string& frame : clip.frames) f("its sprite animator", frame);
    } else if (auto* b = dynamic_cast<const TapButton*>(c.get())) {
      for (const std::string* image : {&b->down_sprite, &b->up_sprite, &b->pressed_sprite}) f("its tap button", *image);
    } else if (auto* snd = dynamic_cast<const SoundSource*>(c.get())) {
      f("its sound source", snd->clip);
    }
  }
}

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

std::string CheckSceneAssets(const World& world) {
  FoundImages found;
  for (SceneObject* o : world.AllObjects()) {
    std::string refusal;
    EachAssetName(*o, [&](std::string_view what, const std::string& name) {
      if (refusal.empty() && !AssetNameStaysInside(name))
        refusal = "object '" + Shown(o->Name()) + "': " + std::string(what) + " names '" + Shown(name) +
                  "', which leaves the assets folder (use a name under assets/, without \"..\" or a leading \"/\")";
    });
    if (!refusal.empty()) return refusal;
    for (const auto& c : o->Components()) {
      if (auto* b = dynamic_cast<const TapButton*>(c.get())) {
        for (const std::string* image : {&b->down_sprite, &b->up_sprite, &b->pressed_sprite})
          if (!image->empty() && !found.Exists(*image)) return Missing(*o, "its tap button", *image);
      } else if (auto* snd = dynamic_cast<const SoundSource*>(c.get())) {
        if (!snd->clip.empty() && !SoundExists(snd->clip))
          return "object '" + Shown(o->Name()) + "': its sound source names the clip '" + Shown(snd->clip) + "' but " +
                 SoundFile(Shown(snd->clip)) + " does not exist (add it to scripts/make-sounds.sh and build again)";
      }
    }
  }
  return CheckImages(world, found);
}

std::string CheckSceneImages(const World& world) {
  FoundImages found;
  return CheckImages(world, found);
}

namespace {

std::string CheckImages(const World& world, FoundImages& found) {
  for (SceneObject* o : world.AllObjects()) {
    for (const auto& c : o->Components()) {
      if (auto* s = As<SpriteRenderer>(c.get())) {
        if (!s->image.empty() && !found.Exists(s->image)) return Missing(*o, "its sprite", s->image);
      } else if (auto* e = As<ParticleEmitter>(c.get())) {
        if (!e->image.empty() && !found.Exists(e->image)) return Missing(*o, "its particle emitter", e->image);
      } else if (auto* a = As<SpriteAnimator>(c.get())) {
        for (const SpriteClip& clip : a->clips)
          for (const std::string& frame : clip.frames)
            if (!found.Exists(frame)) return Missing(*o, "the animation clip '" + clip.name + "'", frame);
      }
    }
  }
  return {};
}

}  // namespace

}  // namespace pw::app
