#include "adnet/ad_options.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "adnet/display_ads.h"
#include "adnet/review_service.h"
#include "adnet/video_ads.h"
#include "platform/number_text.h"
#include "platform/world.h"

namespace pw {

namespace {

constexpr double kWaitSlack = 1e-5;  // the same slack as the world's waits

// Ten years: the longest wait or cap the options take. Far beyond any run, and a cap's whole
// seconds still fit the 32-bit integer its refusal line shows.
constexpr double kMaxAdSeconds = 10.0 * 365 * 24 * 3600;

// A decimal number from `lo` to `hi`, checked before it is made a float.
std::optional<float> Number(const std::string& text, double lo, double hi) {
  auto v = ParseDecimal(text, lo, hi);
  if (!v) return std::nullopt;
  return static_cast<float>(*v);
}

std::optional<bool> OnOff(const std::string& text) {
  if (text == "on" || text == "true" || text == "1") return true;
  if (text == "off" || text == "false" || text == "0") return false;
  return std::nullopt;
}

}  // namespace

std::string AdRequest::Flags() const {
  std::string flags;
  if (child_directed) flags += "child-directed";
  if (non_personalised) flags += std::string(flags.empty() ? "" : ",") + "non-personalised";
  return flags.empty() ? "none" : flags;
}

std::optional<std::string> ParseAdOptions(const std::string& text, AdNetworkOptions& out) {
  AdNetworkOptions o = out;
  std::vector<std::string> pairs;
  for (size_t start = 0; !text.empty() && start <= text.size();) {
    size_t comma = std::min(text.find(',', start), text.size());
    pairs.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  std::set<std::string> seen;
  for (const std::string& pair : pairs) {
    size_t eq = pair.find('=');
    if (eq == std::string::npos)
      return "--ads: '" + pair + "' is not key=value (for example fill=0.5,latency=2,failure=0.1,video=off)";
    std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
    // A key given twice would leave the reader guessing which one counts.
    if (!seen.insert(key).second) return "--ads: " + key + " is given twice; give each key once";
    auto share = [&](float& field) -> std::optional<std::string> {
      auto v = Number(value, 0, 1);
      if (!v) return "--ads: " + key + " must be a number from 0 to 1, not '" + value + "'";
      field = *v;
      return std::nullopt;
    };
    auto flag = [&](bool& field) -> std::optional<std::string> {
      auto v = OnOff(value);
      if (!v) return "--ads: " + key + " must be on or off, not '" + value + "'";
      field = *v;
      return std::nullopt;
    };
    std::optional<std::string> error;
    if (key == "fill") {
      error = share(o.fill);
    } else if (key == "failure") {
      error = share(o.failure);
    } else if (key == "latency") {
      auto v = value == "never" ? std::optional<float>(kNever) : Number(value, 0, kMaxAdSeconds);
      if (!v) return "--ads: latency must be seconds (0 or more) or never, at most ten years, not '" + value + "'";
      o.latency = *v;
    } else if (key == "video_seconds") {
      auto v = Number(value, 0, kMaxAdSeconds);
      if (!v || !(*v > 0)) return "--ads: video_seconds must be a number above 0, at most ten years, not '" + value + "'";
      o.video_seconds = *v;
    } else if (key == "cap") {
      auto v = value == "off" ? std::optional<float>(0) : Number(value, 0, kMaxAdSeconds);
      if (!v) return "--ads: cap must be seconds (0 or more) or off, at most ten years, not '" + value + "'";
      o.cap = *v;
    } else if (key == "first") {
      if (value != "stage" && value != "off") return "--ads: first must be stage or off, not '" + value + "'";
      o.first_after_stage = value == "stage";
    } else if (key == "video") {
      error = flag(o.video_ready);
    } else if (key == "store") {
      error = flag(o.store);
    } else {
      return "--ads: unknown key '" + key + "' (known: fill, latency, failure, video, video_seconds, store, cap, first)";
    }
    if (error) return error;
  }
  out = o;
  return std::nullopt;
}

void ConfigureAdNetworks(World& world, const AdNetworkOptions& options) {
  world.GetSystem<SimDisplayAds>().SetOptions(options);
  world.GetSystem<SimVideoAds>().SetOptions(options);
  world.GetSystem<SimReviewService>().SetOptions(options);
  AdPacing(world) = {options.cap, options.first_after_stage, options.cap > 0 || options.first_after_stage};
}

AdPacingRules& AdPacing(World& world) { return world.State<AdPacingRules>(); }

bool RollChance(World& world, float p) {
  if (p <= 0) return false;
  if (p >= 1) return true;
  return world.random().Range(0.0f, 1.0f) < p;
}

void AdEventQueue::After(float delay, std::function<void()> fn) {
  if (std::isinf(delay)) return;
  events_.push_back({world_.RunTime() + std::max(0.0f, delay), world_.Frame(), serial_++, std::move(fn)});
}

void AdEventQueue::Deliver() {
  const double now = world_.RunTime() + kWaitSlack;
  const int64_t frame = world_.Frame();
  std::vector<Event> due;
  for (auto it = events_.begin(); it != events_.end();) {
    if (it->frame < frame && it->at <= now) {
      due.push_back(std::move(*it));
      it = events_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Event& a, const Event& b) {
    return a.at != b.at ? a.at < b.at : a.serial < b.serial;
  });
  for (Event& e : due) {
    // A game handler that fails must not take the network down with it.
    try {
      e.fn();
    } catch (const std::exception& ex) {
      world_.Warn(std::string("ad network callback: ") + ex.what());
    }
  }
}

}  // namespace pw
