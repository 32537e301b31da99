#pragma once
// The sprite renderer of an object: which image it draws, tinted by its colour, in its sorting
// order. Sizes are in scene units at scale 1; the image is stretched to that size.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace pw {

struct Bounds {
  Vec3 min, max;
};

class SpriteRenderer : public Component {
 public:
  PW_COMPONENT(SpriteRenderer)
  static void Bind(ClassBuilder<SpriteRenderer>& c) {
    c.Field("image", &SpriteRenderer::image)
        .Field("color", &SpriteRenderer::color)
        .Field("order", &SpriteRenderer::sorting_order)
        .Field("size", &SpriteRenderer::size)
        .Field("shown", &SpriteRenderer::shown);
  }

  std::string image;      // sprite name: assets/sprites/<image>.svg
  Color color;            // multiplied into the pixels; a = 0 is invisible
  int sorting_order = 0;  // the higher order is drawn on top
  Vec3 size{1, 1, 0};     // scene units at scale 1, centred on the object
  bool shown = true;      // the renderer draws (the object's scale and active flag aside)

  // The world-space axis-aligned box the sprite covers.
  Bounds WorldBounds() const;
  // The colour it is drawn in: its own, dimmed while its object makes a target that waits for its
  // turn (touch_target.h), so a button that does nothing never shines.
  Color Shade() const;

  void Draw(DrawList& list) const override;
  void ListAssets(AssetSink& sink) const override;
};

// The object is seen: not scaled flat as seen along z, and its sprite (if it has one) shown and
// not transparent. (Active or not is the caller's question.)
bool LooksShown(const SceneObject& o);
// The object looks like something to press now: shown, not dimmed, and its sprite (if any) not
// faded below kLiveAlpha.
inline constexpr float kLiveAlpha = 0.6f;
bool LooksLive(const SceneObject& o);

// Gives an object made by code (an ad panel, the grown-ups' gate) its sprite.
SpriteRenderer& AddSprite(SceneObject& o, std::string image, Color color, Vec3 size, int order);

}  // namespace pw
