#pragma once
// A sound source on an object. The engine keeps the state and tells the listeners; the front end
// turns it into sound (the headless runner stays silent).

#include <string>

#include "platform/component.h"

namespace pw {

class SoundSource : public Component {
 public:
  PW_COMPONENT(SoundSource)
  static void Bind(ClassBuilder<SoundSource>& c) {
    c.Field("clip", &SoundSource::clip)
        .Field("loop", &SoundSource::loop)
        .Field("volume", &SoundSource::volume)
        .Field("music", &SoundSource::music)
        .Field("play_on_start", &SoundSource::play_on_start);
  }

  void Start() override;
  void ListAssets(AssetSink& sink) const override;
  // Plays from the beginning, restarting the sound if it is playing.
  void Play();
  void Stop();
  bool Playing() const { return playing_; }
  // The volume the front end plays it at: `volume`, or 0 while the world's mix turns its kind
  // (music or sounds) off.
  float AudibleVolume() const;
  // Counts the plays, so a front end can tell a restart from a sound that goes on.
  unsigned PlayCount() const { return play_count_; }

  std::string clip;  // assets/sounds/<clip>.wav
  bool loop = false;
  float volume = 1;
  bool music = false;  // background music: its own channel
  bool play_on_start = false;

 private:
  bool playing_ = false;
  unsigned play_count_ = 0;
};

// What the world lets be heard: music and the other sounds, each on or off. The sources keep
// playing (and the trace shows them) either way; only what the front end plays changes, at once.
struct SoundMix {
  bool music = true;
  bool sounds = true;
};
SoundMix& Mix(World& world);

}  // namespace pw
