#pragma once
// Sound through the browser's Web Audio: the world's SoundSource components become playing
// voices, kept in line with the engine once per drawn frame as the desktop's mixer is (a play
// count that moved starts the clip from its beginning; a source that stopped, went inactive or
// left the world is silenced; looping clips loop; the music source plays alone on its own voice).
//
// Browsers keep sound off until the page is first touched. Until then one-shot clips are dropped
// (so a touch does not let loose everything that played before it), and looping ones start
// sounding at the touch. Under a full-screen ad the game is silent, music too, and goes on where it
// stopped afterwards.

#include <cstdint>
#include <unordered_map>

#include "app/voice_sync.h"

namespace pw {
class World;
class SoundSource;
}  // namespace pw

namespace pw::web {

class WebAudio {
 public:
  explicit WebAudio(World& world);
  ~WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  void Sync();

 private:
  struct Voice : app::VoiceState {
    int key = 0;  // the page's voice, 0: none
    bool music = false;
  };

  void Start(const SoundSource& source, Voice& voice);
  void Silence(Voice& voice);

  World& world_;
  int next_key_ = 1;
  int music_key_ = 0;
  bool paused_ = false;  // under a full-screen ad
  std::unordered_map<const SoundSource*, Voice> voices_;
};

}  // namespace pw::web
