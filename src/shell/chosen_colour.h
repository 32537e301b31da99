#pragma once
// The paint colours of the game, by the colour code that painting stores in `cycles`, and how the
// end screen and the paint gun workshop show the colour the child painted: each colour is a layer
// of the bicycle frame drawn in that colour (`whitecar` .. `skybluecar`), waiting in the scene at
// alpha 0 over the shared frame; the chosen one is set to (1, 1, 1, 1).

#include <array>
#include <string_view>

namespace pw {

class GameManager;
struct Bicycle;

struct PaintColour {
  int code;                    // the value of `cycles`
  std::string_view name;       // the colour handler and its button (`white`, `brown`, ...)
  std::string_view particles;  // the painter's spray of this colour
  std::string_view layer;      // the frame drawn in this colour
};

inline constexpr std::array<PaintColour, 7> kPaintColours{{
    {1, "white", "white_p", "whitecar"},
    {2, "brown", "brown_p", "browncar"},
    {3, "yellow", "yellow_p", "yellowcar"},
    {4, "blue", "blue_p", "bluecar"},
    {5, "green", "green_p", "greencar"},
    {6, "purple", "purple_p", "purplecar"},
    {7, "skyblue", "skyblue_p", "skybluecar"},
}};

// The colour of code `cycles`, or nullptr for 0 (nothing painted yet) and any other value.
const PaintColour* PaintColourOf(int cycles);

// Shows the layer of the painted colour at full colour (1, 1, 1, 1); a value of `cycles` outside
// 1 to 7 shows none. A missing layer stops the caller's start routine at that step.
void ShowChosenColour(const Bicycle& bicycle);
void ShowChosenColour(const GameManager& game);  // the bicycle of the game state

}  // namespace pw
