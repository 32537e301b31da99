#include "sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "app/asset_files.h"
#include "app/voice_sync.h"
#include "platform/audio.h"
#include "platform/world.h"

namespace pw::app {

namespace {

constexpr int kChannels = 32;  // effect channels; a stage sounds a handful at once

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(World& world) : world_(world) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    world_.Info(std::string("no audio device (") + SDL_GetError() + "): the game runs silently");
    return;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    world_.Info(std::string("no audio device (") + Mix_GetError() + "): the game runs silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  channel_owner_.assign(static_cast<size_t>(Mix_AllocateChannels(kChannels)), 0);
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [clip, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  for (auto& [clip, music] : music_)
    if (music) Mix_FreeMusic(music);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::Chunk(const std::string& clip) {
  auto it = chunks_.find(clip);
  if (it != chunks_.end()) return it->second;
  std::string path = SoundFile(clip);
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) world_.Warn("sound '" + clip + "': cannot load " + path + ": " + Mix_GetError());
  chunks_.emplace(clip, chunk);
  return chunk;
}

Mix_Music* SdlAudio::Music(const std::string& clip) {
  auto it = music_.find(clip);
  if (it != music_.end()) return it->second;
  std::string path = SoundFile(clip);
  Mix_Music* music = Mix_LoadMUS(path.c_str());
  if (!music) world_.Warn("music '" + clip + "': cannot load " + path + ": " + Mix_GetError());
  music_.emplace(clip, music);
  return music;
}

void SdlAudio::Silence(Voice& voice) {
  if (voice.channel >= 0 && channel_owner_[static_cast<size_t>(voice.channel)] == voice.key) {
    Mix_HaltChannel(voice.channel);
    channel_owner_[static_cast<size_t>(voice.channel)] = 0;
  }
  if (voice.music && music_owner_ == voice.key) {
    Mix_HaltMusic();
    music_owner_ = 0;
  }
  voice.channel = -1;
  voice.music = false;
}

void SdlAudio::Start(const SoundSource& source, Voice& voice) {
  Silence(voice);
  if (source.clip.empty()) return;
  voice.key = next_key_++;
  if (source.music) {
    Mix_Music* music = Music(source.clip);
    if (!music || Mix_PlayMusic(music, source.loop ? -1 : 1) != 0) return;
    Mix_VolumeMusic(MixVolume(source.AudibleVolume()));
    music_owner_ = voice.key;
    voice.music = true;
  } else {
    Mix_Chunk* chunk = Chunk(source.clip);
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
    if (channel < 0) return;  // every channel busy: this one play is dropped
    Mix_Volume(channel, MixVolume(source.AudibleVolume()));
    channel_owner_[static_cast<size_t>(channel)] = voice.key;
    voice.channel = channel;
  }
  ++starts_;
}

void SdlAudio::Sync() {
  if (!open_) return;
  // Under a full-screen ad the game is silent, music too; it goes on where it stopped afterwards.
  if (world_.SceneCovered() != paused_) {
    paused_ = world_.SceneCovered();
    if (paused_) {
      Mix_Pause(-1);
      Mix_PauseMusic();
    } else {
      Mix_Resume(-1);
      Mix_ResumeMusic();
    }
  }
  if (paused_) return;
  SyncVoices(
      world_, voices_, [this](const SoundSource& source, Voice& voice) { Start(source, voice); },
      [this](Voice& voice) { Silence(voice); },
      [this](const SoundSource& source, const Voice& voice) {
        if (voice.channel >= 0)
          Mix_Volume(voice.channel, MixVolume(source.AudibleVolume()));
        else if (voice.music && music_owner_ == voice.key)
          Mix_VolumeMusic(MixVolume(source.AudibleVolume()));
      });
}

bool SdlAudio::Sounding(const SoundSource& source) const {
  auto it = voices_.find(&source);
  if (!open_ || it == voices_.end()) return false;
  const Voice& v = it->second;
  if (v.music) return music_owner_ == v.key && Mix_PlayingMusic();
  return v.channel >= 0 && channel_owner_[static_cast<size_t>(v.channel)] == v.key && Mix_Playing(v.channel);
}

}  // namespace pw::app
