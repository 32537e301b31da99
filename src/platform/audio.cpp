#include "platform/audio.h"

#include "platform/asset_sink.h"
#include "platform/world.h"

namespace pw {

void SoundSource::ListAssets(AssetSink& sink) const { sink.Sound("its sound source", clip); }

SoundMix& Mix(World& world) { return world.State<SoundMix>(); }

float SoundSource::AudibleVolume() const {
  const SoundMix& mix = Mix(world());
  return (music ? mix.music : mix.sounds) ? volume : 0.0f;
}

void SoundSource::Start() {
  if (play_on_start) Play();
}

void SoundSource::Play() {
  playing_ = true;
  ++play_count_;
  world().Emit([&](WorldListener& l) { l.OnSound(object(), true); });
}

void SoundSource::Stop() {
  // Stopping a silent source emits nothing.
  if (!playing_) return;
  playing_ = false;
  world().Emit([&](WorldListener& l) { l.OnSound(object(), false); });
}

}  // namespace pw
