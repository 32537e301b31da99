#pragma once
// Keeps a front end's voices in line with the world's sound sources, once per drawn frame: the one
// piece of sound sync that the window's mixer and the page's Web Audio share. A play count that
// moved means a new play (the front end starts the clip from its beginning); a source that
// stopped, whose object went inactive, or that left the world is silenced; a live one has its
// volume kept up to date. No SDL here: the web build includes it.

#include <unordered_map>

#include "platform/audio.h"
#include "platform/handle.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw::app {

// What the sync keeps of each source; a front end's voice adds its own channel or key.
struct VoiceState {
  ObjectId object;          // the source's object, so a reused address is not taken for it
  unsigned play_count = 0;  // the source's play count when we last looked
  bool seen = false;        // met in this sync
};

// `start(source, voice)` plays the source's clip from its beginning on `voice`, silencing what it
// played before; `silence(voice)` stops it; `volume(source, voice)` gives a live voice the
// source's volume now. A voice is made with Voice{} and reset to it.
template <class Voice, class Start, class Silence, class Volume>
void SyncVoices(const World& world, std::unordered_map<const SoundSource*, Voice>& voices, Start&& start,
                Silence&& silence, Volume&& volume) {
  for (auto& [source, voice] : voices) voice.seen = false;
  for (SceneObject* o : world.objects().AllObjects())
    for (const auto& c : o->Components()) {
      auto* source = As<SoundSource>(c.get());
      if (!source) continue;
      auto [it, fresh] = voices.try_emplace(source);
      Voice& voice = it->second;
      if (!fresh && voice.object != o->Id()) {  // a new source at a freed address
        silence(voice);
        voice = Voice{};
      }
      voice.object = o->Id();
      voice.seen = true;
      const bool live = source->Playing() && o->ActiveInHierarchy() && !source->removed();
      if (source->PlayCount() != voice.play_count) {
        voice.play_count = source->PlayCount();
        if (live) start(*source, voice);
      }
      if (!live)
        silence(voice);
      else
        volume(*source, voice);
    }
  for (auto it = voices.begin(); it != voices.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    silence(it->second);
    it = voices.erase(it);
  }
}

}  // namespace pw::app
