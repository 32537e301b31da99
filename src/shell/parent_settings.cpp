#include "shell/parent_settings.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/settings.h"
#include "platform/world.h"

namespace pw {

void ApplyParentSettings(World& world) {
  world.settings().WriteOnlyAfter(kPolicyAgreedKey);
  Mix(world).music = MusicOn(world);
  Mix(world).sounds = SoundsOn(world);
}

bool MusicOn(World& world) { return world.settings().GetInt(kMusicKey, 1) != 0; }
bool SoundsOn(World& world) { return world.settings().GetInt(kSoundsKey, 1) != 0; }

void SetMusic(World& world, bool on) {
  world.settings().SetInt(kMusicKey, on ? 1 : 0);
  Mix(world).music = on;
}

void SetSounds(World& world, bool on) {
  world.settings().SetInt(kSoundsKey, on ? 1 : 0);
  Mix(world).sounds = on;
}

int PlayLimitMinutes(World& world) { return PlayLimitUnknown(world) ? 0 : world.settings().GetInt(kPlayLimitKey, 0); }

bool PlayLimitUnknown(World& world) {
  const int stored = world.settings().GetInt(kPlayLimitKey, 0);
  return std::find(kPlayLimits.begin(), kPlayLimits.end(), stored) == kPlayLimits.end();
}

void SetPlayLimitMinutes(World& world, int minutes) { world.settings().SetInt(kPlayLimitKey, minutes); }

int NextPlayLimit(int minutes) {
  auto it = std::find(kPlayLimits.begin(), kPlayLimits.end(), minutes);
  if (it == kPlayLimits.end() || ++it == kPlayLimits.end()) return kPlayLimits[0];
  return *it;
}

}  // namespace pw
