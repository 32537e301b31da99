/*
 * Turns play and stop calls into state plus an OnSound event, true for a play and false for a
 * stop.
 */
#include "platform/audio.h"

#include "platform/asset_sink.h"
#include "platform/world.h"

namespace pw {

void SoundSource::ListAssets(AssetSink& sink) const { sink.Sound("its sound source", clip); }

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
