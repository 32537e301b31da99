#pragma once
// Where a component names the files it uses (Component::ListAssets): the art check at scene load
// refuses a scene whose names are missing or climb out of the assets folder, and the front ends
// load the scene's textures from the same answers, so a new kind of component that shows an image
// is checked and loaded without a list of types kept anywhere else.

#include <string>
#include <string_view>

namespace pw {

class AssetSink {
 public:
  virtual ~AssetSink() = default;
  // An image, assets/sprites/<name>.svg (built to PNG); `what` says who names it, in a refusal's
  // words ("its sprite", "the animation clip 'spin'"). An empty name names nothing.
  virtual void Image(std::string_view what, const std::string& name) = 0;
  // A sound clip, assets/sounds/<clip>.wav.
  virtual void Sound(std::string_view what, const std::string& clip) = 0;
};

}  // namespace pw
