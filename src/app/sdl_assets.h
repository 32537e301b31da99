#pragma once
// Where the front end finds its art and sounds: the PNGs and WAVs the build makes from
// assets/sprites/*.svg and scripts/make-sounds.sh, under PEDALWORKS_ASSET_DIR (the build tree),
// or under $PEDALWORKS_ASSETS when that is set.

#include <string>
#include <string_view>

namespace pw {
class World;
}

namespace pw::app {

std::string AssetDir();
// The PNG of a sprite: <assets>/sprites/<name>.png, or <name>@2x.png when `dense`.
std::string SpriteFile(std::string_view name, bool dense);
// The WAV of a sound clip: <assets>/sounds/<clip>.wav.
std::string SoundFile(std::string_view clip);

// Every image the world's sprites, sprite animator clips and particle emitters name must have its
// PNG. Returns the refusal naming the object and the missing file, or empty when all are there.
// Meant for the scene loader, after a file's objects are made and before the scene is committed.
std::string CheckSceneImages(const World& world);

// What the scene loader checks before a scene is committed: every image (as CheckSceneImages, and
// the tap buttons' press sprites) and every sound clip of a SoundSource exists, and no name climbs
// out of the assets folder (an absolute path, a ".." step, a backslash or a control character is
// refused). Returns the refusal naming the object, or empty.
std::string CheckSceneAssets(const World& world);

// Whether an image or clip name stays inside its assets folder.
bool AssetNameStaysInside(std::string_view name);

}  // namespace pw::app
