#pragma once
// What a parent sets in the parents' corner, kept in the settings store: music on or off
// ("Music", 1 by default), the other sounds on or off ("Sounds", 1), and the daily play-time limit
// in minutes of play ("PlayLimit": 0 for none, or 15, 30, 60). The language is kept beside them
// (shell/language.h). A missing, broken or foreign settings file gives the defaults.
//
// ApplyParentSettings, at launch, holds every write of the store until the parent's consent is
// stored (nothing reaches the disk before it) and hands the sound choices to the world's mix
// (platform/audio.h);
// SetMusic and SetSounds keep a change and apply it at once, in every scene and under an ad.

#include <array>

namespace pw {

class World;

// The parent's consent on the first launch's notice: until it is 1 nothing is written to the
// settings file (ApplyParentSettings sets this up).
inline constexpr const char* kPolicyAgreedKey = "PolicyAgreed";
inline constexpr const char* kMusicKey = "Music";
inline constexpr const char* kSoundsKey = "Sounds";
inline constexpr const char* kPlayLimitKey = "PlayLimit";
inline constexpr std::array<int, 4> kPlayLimits = {0, 15, 30, 60};  // minutes; 0: no limit

void ApplyParentSettings(World& world);

bool MusicOn(World& world);
bool SoundsOn(World& world);
void SetMusic(World& world, bool on);
void SetSounds(World& world, bool on);

// The stored limit, one of kPlayLimits; nothing stored is no limit.
int PlayLimitMinutes(World& world);
// A stored limit that is none of kPlayLimits (a file edited or damaged by hand): the game takes it
// as no play today, until a parent sets the limit again in the parents' corner.
bool PlayLimitUnknown(World& world);
void SetPlayLimitMinutes(World& world, int minutes);
// The next of kPlayLimits after `minutes`, round to no limit again.
int NextPlayLimit(int minutes);

}  // namespace pw
