#include "web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

#include "app/sdl_assets.h"
#include "platform/audio.h"
#include "platform/scene_object.h"
#include "platform/world.h"

// The page side: one AudioContext, made and resumed at the first touch by the page script
// (Module.pwAudio), decoded clips cached by path, one gain node per voice.
// clang-format off
EM_JS(void, pw_audio_start, (int key, const char* path, int loop, float volume), {
  const audio = Module.pwAudio;
  if (!audio) return;
  audio.start(key, UTF8ToString(path), !!loop, volume);
});
EM_JS(void, pw_audio_stop, (int key), {
  if (Module.pwAudio) Module.pwAudio.stop(key);
});
EM_JS(void, pw_audio_volume, (int key, float volume), {
  if (Module.pwAudio) Module.pwAudio.volume(key, volume);
});
EM_JS(void, pw_audio_cover, (int covered), {
  if (Module.pwAudio) Module.pwAudio.cover(!!covered);
});
// clang-format on

namespace pw::web {

WebAudio::WebAudio(World& world) : world_(world) {}

WebAudio::~WebAudio() {
  for (auto& [source, voice] : voices_) Silence(voice);
}

void WebAudio::Silence(Voice& voice) {
  if (voice.key) pw_audio_stop(voice.key);
  if (voice.music && music_key_ == voice.key) music_key_ = 0;
  voice.key = 0;
  voice.music = false;
}

void WebAudio::Start(const SoundSource& source, Voice& voice) {
  Silence(voice);
  if (source.clip.empty()) return;
  voice.key = next_key_++;
  if (source.music) {
    if (music_key_) pw_audio_stop(music_key_);  // one music at a time, as on the mixer's music channel
    music_key_ = voice.key;
    voice.music = true;
  }
  std::string path = app::SoundFile(source.clip);
  pw_audio_start(voice.key, path.c_str(), source.loop ? 1 : 0, std::clamp(source.volume, 0.0f, 1.0f));
}

void WebAudio::Sync() {
  if (world_.SceneCovered() != paused_) {
    paused_ = world_.SceneCovered();
    pw_audio_cover(paused_ ? 1 : 0);
  }
  if (paused_) return;
  for (auto& [source, voice] : voices_) voice.seen = false;
  for (SceneObject* o : world_.AllObjects())
    for (const auto& c : o->Components()) {
      auto* source = dynamic_cast<const SoundSource*>(c.get());
      if (!source) continue;
      auto [it, fresh] = voices_.try_emplace(source);
      Voice& voice = it->second;
      if (!fresh && voice.object != o->Id()) {  // a new source at a freed address
        Silence(voice);
        voice = Voice{};
      }
      voice.object = o->Id();
      voice.seen = true;
      bool live = source->Playing() && o->ActiveInHierarchy() && !source->removed();
      if (source->PlayCount() != voice.play_count) {
        voice.play_count = source->PlayCount();
        if (live) Start(*source, voice);
      }
      if (!live)
        Silence(voice);
      else if (voice.key)
        pw_audio_volume(voice.key, std::clamp(source->volume, 0.0f, 1.0f));
    }
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    Silence(it->second);
    it = voices_.erase(it);
  }
}

}  // namespace pw::web
