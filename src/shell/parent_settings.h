#pragma once
// What a parent sets in the parents' corner, kept in the settings store: music on or off
// ("Music", 1 by default), the other sounds on or off ("Sounds", 1), and the daily play-time limit
// in minutes of play ("PlayLimit": 0 for none, or 15, 30, 60). The language is kept beside them
// (shell/language.h). A missing, broken or foreign settings file gives the defaults.
//
// ApplyParentSettings hands the sound choices to the world's mix (platform/audio.h) at launch;
// SetMusic and SetSounds keep a change and apply it at once, in every scene and under an ad.

#include <array>

namespace pw {

class World;

inline constexpr const char* kMusicKey = "Music";
inline constexpr const char* kSoundsKey = "Sounds";
inline constexpr const char* kPlayLimitKey = "PlayLimit";
inline constexpr std::array<int, 4> kPlayLimits = {0, 15, 30, 60};  // minutes; 0: no limit

void ApplyParentSettings(World& world);

bool MusicOn(World& world);
bool SoundsOn(World& world);
void SetMusic(World& world, bool on);
void SetSounds(World& world, bool on);

// The stored limit, held to one of kPlayLimits (anything else is no limit).
int PlayLimitMinutes(World& world);
void SetPlayLimitMinutes(World& world, int minutes);
// The next of kPlayLimits after `minutes`, round to no limit again.
int NextPlayLimit(int minutes);

}  // namespace pw
