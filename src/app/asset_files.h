#pragma once
// Where the front end finds its art and sounds: the PNGs and WAVs the build makes from
// assets/sprites/*.svg and scripts/make-sounds.sh, under PEDALWORKS_ASSET_DIR (the build tree),
// or under $PEDALWORKS_ASSETS when that is set.

#include <functional>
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

// The asset names of a scene come from its components themselves (Component::ListAssets): the
// sprites, sprite animator clips, particle emitters, tap buttons' press sprites and sound sources
// of the engine, and any class of the game's own that names a file.

// Every image the world's components name must have its PNG (both densities), and no name may
// climb out of the assets folder (an absolute path, a ".." step, a backslash or a control
// character is refused, and such a name is never looked for). Returns the refusal naming the
// object, what names the file and the file, or empty when all are there. Meant for the scene
// loader, after a file's objects are made and before the scene is committed.
std::string CheckSceneImages(const World& world);

// What the scene loader checks before a scene is committed: every image, as CheckSceneImages, and
// every sound clip the same way (its WAV). Returns the refusal naming the object, or empty.
std::string CheckSceneAssets(const World& world);

// Each image name the world's components give, for the texture loaders (a name may come twice).
void EachSceneImage(const World& world, const std::function<void(const std::string&)>& f);

// Whether an image or clip name stays inside its assets folder.
bool AssetNameStaysInside(std::string_view name);

}  // namespace pw::app
