#pragma once
// The stickers the child put on the bicycle in painting (the style, by the number painting stores
// in `styles`), and how the end screen and the paint gun workshop show them: each style is a group
// of stickers on the bicycle (`s1` .. `s7`), waiting in the scene at scale 0; the chosen one is
// set to scale (1, 1).

namespace pw {

class GameManager;
struct Bicycle;

inline constexpr int kStickerStyles = 7;

// Shows the sticker group of the chosen style; a value of `styles` outside 1 to 7 shows none. A
// missing group stops the caller's start routine at that step.
void ShowChosenStyle(const Bicycle& bicycle);
void ShowChosenStyle(const GameManager& game);  // the bicycle of the game state

}  // namespace pw
