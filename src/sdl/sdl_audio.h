#pragma once
// Sound through SDL2_mixer: the world's SoundSource components become playing channels.
//
// The engine only keeps each source's state (playing, and a count of its plays); once per drawn
// frame Sync brings the mixer in line with it. A play count that moved means a new play: the
// clip starts from its beginning, cutting off the one still sounding. A source that stopped,
// whose object went inactive, or that left the world is silenced. Looping clips loop; the source
// marked as music plays on the mixer's music channel, apart from the effect channels. Clips are
// loaded on first use and kept for the run (they are small).
//
// Without an audio device the game runs silently; that is said once in the log.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL_mixer.h>

#include "app/voice_sync.h"

namespace pw {
class World;
class SoundSource;
}  // namespace pw

namespace pw::app {

class SdlAudio {
 public:
  explicit SdlAudio(World& world);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool Open() const { return open_; }
  void Sync();

  // For tests: how many times clips were started from their beginning, and whether the source's
  // clip is sounding now.
  unsigned Starts() const { return starts_; }
  bool Sounding(const SoundSource& source) const;
  // Every channel and the music are paused while a full-screen ad covers the game.
  bool Paused() const { return paused_; }

 private:
  struct Voice : VoiceState {
    uint64_t key = 0;      // our own id for the voice, stamped on the channel it plays on
    int channel = -1;      // -1: not on an effect channel
    bool music = false;    // on the music channel
  };

  void Start(const SoundSource& source, Voice& voice);
  void Silence(Voice& voice);
  Mix_Chunk* Chunk(const std::string& clip);
  Mix_Music* Music(const std::string& clip);

  World& world_;
  bool open_ = false;
  bool paused_ = false;
  uint64_t next_key_ = 1;
  unsigned starts_ = 0;
  std::unordered_map<const SoundSource*, Voice> voices_;
  std::vector<uint64_t> channel_owner_;  // the voice key each effect channel last played for
  uint64_t music_owner_ = 0;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // nullptr: failed, already logged
  std::unordered_map<std::string, Mix_Music*> music_;
};

}  // namespace pw::app
