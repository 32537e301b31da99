#pragma once
// How the simulated ad networks and the review service behave (the --ads option), and the timed
// queue through which all of them answer.
//
// Every answer of a network (a load, a close, a reward, a review flow) is queued with a due time
// in seconds of the world's RunTime (it goes on while an ad covers the game) and delivered on the main thread at the start of a frame, never inside the call
// that asked for it: the game sees the same order of events as with a real network, and a fixed
// step with a fixed seed gives the same answers every run.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace pw {

class World;

// What a request for an ad carries, on both networks: the display network takes it with each load,
// the video network makes it from its privacy record (video_ads.h). A game for children asks for
// ads fit for children and for none chosen from what is known of the user: both flags set on every
// request (ChildDirected). The simulated networks refuse a request without them, so a request
// that forgets one fails loudly in a test.
struct AdRequest {
  bool child_directed = false;    // treat this request as coming from a child-directed app
  bool non_personalised = false;  // no ads chosen from the user's data or behaviour

  static AdRequest ChildDirected() { return {true, true}; }
  // The flags as the trace names them: "child-directed,non-personalised", or "none".
  std::string Flags() const;
  bool FitForChildren() const { return child_directed && non_personalised; }
};

struct AdNetworkOptions {
  // Share of display-ad loads (interstitial, rewarded, banner, native) that get an ad, 0 to 1;
  // the rest fail with "no fill".
  float fill = 1;
  // Game seconds until a network answers a request (initialise, load, review flow).
  // Infinity: the network never answers.
  float latency = 0.5f;
  // Share of loads and shows that fail with an error, 0 to 1 (rolled before the fill).
  float failure = 0;
  // Whether the video network gets its placements ready; off: it never has an ad.
  bool video_ready = true;
  // Game seconds a simulated video (and a display rewarded ad) runs; closed earlier, it counts
  // as skipped.
  float video_seconds = 5;
  // Whether the review service finds an app store on the device.
  bool store = true;
  // The frequency cap of full-screen ads (interstitials, rewarded ads, videos): seconds of play
  // (game time, which stands still under an ad) from one to the next, counted across both networks
  // since they show on the same screen. 0: no cap.
  float cap = 180;
  // Whether the first full-screen ad of a launch waits until the child has finished the first
  // machine (first=stage); off: it may show from the first placement.
  bool first_after_stage = true;
};

// Parses the --ads option: comma-separated key=value pairs, any of
//   fill=0..1  latency=SECONDS|never  failure=0..1  video=on|off  video_seconds=SECONDS
//   store=on|off  cap=SECONDS|off  first=stage|off
// e.g. "fill=0.5,latency=2,failure=0.1,video=off". An empty text keeps the defaults. Returns what
// is wrong (and leaves `out` alone), or nothing.
std::optional<std::string> ParseAdOptions(const std::string& text, AdNetworkOptions& out);

// Hands the options to the world's simulated display network, video network and review service,
// and the pacing rules (cap, first) to the game's ad manager through AdPacing.
void ConfigureAdNetworks(World& world, const AdNetworkOptions& options);

// How the game paces its full-screen ads, from the same option: the seconds of play between two
// (0: no cap), whether the first waits for the end of the first machine, and whether one the
// child did not ask for opens only as a scene starts (on with either of the other two; with both
// off the placements show as the scenes and buttons ask). A world that was never configured has
// the defaults.
struct AdPacingRules {
  float cap = AdNetworkOptions{}.cap;
  bool first_after_stage = AdNetworkOptions{}.first_after_stage;
  bool at_scene_change = true;
};
AdPacingRules& AdPacing(World& world);

// True with probability p (0 to 1), drawn from the world's seeded random numbers. p of 0 or 1
// draws nothing, so a healthy network leaves the game's random sequence untouched.
bool RollChance(World& world, float p);

// The answers a simulated network owes, by due time.
class AdEventQueue {
 public:
  explicit AdEventQueue(World& world) : world_(world) {}

  // Runs `fn` once, `delay` game seconds from now, at the start of a later frame (at the earliest
  // the next one). An infinite delay drops it: that answer never comes.
  void After(float delay, std::function<void()> fn);
  // Runs every answer that is due and was queued before this frame, in due order (ties in the
  // order they were queued). Answers queued while delivering wait for a later frame.
  void Deliver();
  size_t Pending() const { return events_.size(); }

 private:
  struct Event {
    double at;
    int64_t frame;
    uint64_t serial;
    std::function<void()> fn;
  };
  World& world_;
  std::vector<Event> events_;
  uint64_t serial_ = 0;
};

inline constexpr float kNever = std::numeric_limits<float>::infinity();

}  // namespace pw
