#pragma once
// The grown-ups' gate: stands in front of every way out of the game (the privacy-policy page, the
// store page, the store's rating prompt, other games). It asks for four different numbers written
// in words ("seven", "two", "five", "one") to be tapped in that order on a pad of numeral keys 1
// to 9: a reader of about eight does it at once, a child who cannot read words yet cannot, and
// luck alone finds them once in 3,024 tries.
//
// The question comes from the gate's own random numbers (GateRandom), never from the game's: asking
// it shifts no tyre or bottle of a later stage. The front end seeds them: on a device from the
// clock and the system's randomness, so every install and every opening asks anew; in a headless
// run from the run's seed, and a recording keeps that seed.
//
// The gate is a small tree of objects made when it is asked for and removed when it closes; it
// belongs to the scene that asked (a scene load takes it away, and its pass with it):
//   parental_gate   a dim backdrop over the whole view; its box takes every press, so nothing
//                   under the gate can be tapped while it is up
//     gate_card     the card, "For grown-ups / Tap these numbers in this order:"; a press on it
//                   is no answer
//     gate_word1..4 the four numbers, in words
// (the card and the words in the parent's language, shell/language.h)
//     gate_key1..9  the numeral keys
//     gate_close    the X: closes the gate, nothing opens
// A wrong key, or a press on the backdrop beside the card, is a miss: the gate closes at once, and
// cannot be asked again for kLockSeconds, twice as long after each further miss in a row (5, 10,
// 20, 40 s, then 60 s at most); a pass forgets the misses. The X closes it without a miss. So a
// child hammering the screen gets one go every few seconds, each one lost at the first press off
// the right key. Only the fourth right key in a row passes it, and only then does the protected
// action run, once. The gate draws above the scenes and the banner strips, and under a full-screen
// ad.
//
// Every step goes to the diagnostic log ("parental gate: asked for ...", "passed", "wrong key,
// closed", "missed the card, closed", "dismissed", "locked for N s"; never the answer), and so
// does each link a pass opens ("open link ..."),
// so a trace shows that nothing left the game without a pass.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"

namespace pw {

class Random;

inline constexpr int kGateSortingOrder = 29500;  // above banners (29000), under an ad panel (30000)
inline constexpr int kGateNumbers = 4;
inline constexpr double kLockSeconds = 5, kLongestLockSeconds = 60;

// The gate's own random numbers in `world`, seeded with SeedGate (unseeded: a fixed seed, for tests).
Random& GateRandom(World& world);
void SeedGate(World& world, uint64_t seed);
// The seed of a headless run's gate, from the run's seed: a stream apart from the game's.
uint64_t GateSeedOfRun(uint64_t run_seed);
// Seconds of run time until the gate may be asked again after a miss (0: it may now).
double GateLockedFor(World& world);

class ParentalGate : public Component {
 public:
  PW_COMPONENT(ParentalGate)
  static void Bind(ClassBuilder<ParentalGate>&) {}

  // Opens the gate in front of `what` (named in the log: "privacy policy", "store page"). `pass`
  // runs after a pass, and only if `asker`'s object is still in the world. While a gate is up a
  // second ask is ignored. Returns the gate's object, or nullptr when one was up already.
  static SceneObject* Ask(Component& asker, std::string what, std::function<void()> pass);
  // The gate that is up in `world`, or nullptr.
  static ParentalGate* Open(World& world);

  // A key of the pad, 1 to 9.
  void Key(int digit);
  // The X: the gate closes and nothing opens.
  void Dismiss();

  // A press on the backdrop beside the card: a miss, as a wrong key.
  void Miss();

  // The numbers asked for, in order.
  const std::array<int, kGateNumbers>& Answer() const { return answer_; }
  int Progress() const { return progress_; }
  // What the gate stands in front of, as Ask was told.
  const std::string& What() const { return what_; }

 private:
  void Close(const char* why);
  void Missed(const char* why);
  bool AskerAlive() const;

  std::array<int, kGateNumbers> answer_{};
  int progress_ = 0;  // right keys tapped so far
  std::string what_;
  std::function<void()> pass_;
  ObjectId asker_;
  Component* asker_component_ = nullptr;  // checked against asker_'s object before use
  bool closed_ = false;
};

// Opens a link out of the game (through OpenLink, which takes only web addresses, with the world's
// link opener) and writes it to the log. Called from a gate's pass.
bool OpenLinkAfterGate(World& world, const std::string& url);

// A key, the X or the backdrop of the gate: a press let go over it calls the gate. It is not one of
// the game's tap buttons, so it counts no tap and leaves the game state alone.
class GateKey : public Component {
 public:
  PW_COMPONENT(GateKey)
  static void Bind(ClassBuilder<GateKey>&) {}
  void OnPointerUp() override;
  // A tap, live while the gate is up (the X too: a child may close it).
  void OfferTouch(TouchOffers& offers) const override;

  int digit = 0;  // 1 to 9; 0 is the X, -1 the backdrop
};

}  // namespace pw
