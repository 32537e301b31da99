#include "web/web_audio.h"

#include <emscripten.h>

#include <algorithm>

#include "app/asset_files.h"
#include "app/voice_sync.h"
#include "platform/audio.h"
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
  pw_audio_start(voice.key, path.c_str(), source.loop ? 1 : 0, std::clamp(source.AudibleVolume(), 0.0f, 1.0f));
}

void WebAudio::Sync() {
  if (world_.SceneCovered() != paused_) {
    paused_ = world_.SceneCovered();
    pw_audio_cover(paused_ ? 1 : 0);
  }
  if (paused_) return;
  app::SyncVoices(
      world_, voices_, [this](const SoundSource& source, Voice& voice) { Start(source, voice); },
      [this](Voice& voice) { Silence(voice); },
      [](const SoundSource& source, const Voice& voice) {
        if (voice.key) pw_audio_volume(voice.key, std::clamp(source.AudibleVolume(), 0.0f, 1.0f));
      });
}

}  // namespace pw::web
