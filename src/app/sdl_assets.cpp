#include "app/sdl_assets.h"

#include <cstdlib>
#include <filesystem>

#include "platform/particles.h"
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

std::string Missing(const SceneObject& o, std::string_view what, std::string_view image) {
  return "object '" + o.Name() + "': " + std::string(what) + " names the sprite '" + std::string(image) +
         "' but " + SpriteFile(image, false) + " does not exist (add assets/sprites/" + std::string(image) +
         ".svg and build again)";
}

bool Exists(std::string_view image) {
  std::error_code ec;
  return std::filesystem::is_regular_file(SpriteFile(image, false), ec) &&
         std::filesystem::is_regular_file(SpriteFile(image, true), ec);
}

}  // namespace

std::string CheckSceneImages(const World& world) {
  for (SceneObject* o : world.AllObjects()) {
    for (const auto& c : o->Components()) {
      if (auto* s = As<SpriteRenderer>(c.get())) {
        if (!s->image.empty() && !Exists(s->image)) return Missing(*o, "its sprite", s->image);
      } else if (auto* e = As<ParticleEmitter>(c.get())) {
        if (!e->image.empty() && !Exists(e->image)) return Missing(*o, "its particle emitter", e->image);
      } else if (auto* a = As<SpriteAnimator>(c.get())) {
        for (const SpriteClip& clip : a->clips)
          for (const std::string& frame : clip.frames)
            if (!Exists(frame)) return Missing(*o, "the animation clip '" + clip.name + "'", frame);
      }
    }
  }
  return {};
}

}  // namespace pw::app
