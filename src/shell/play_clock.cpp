#include "shell/play_clock.h"

#include <cmath>

#include "kit/factory_flow.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "shell/parent_settings.h"

namespace pw {

namespace {

// Seconds of run time between two looks at the local date.
constexpr double kAskEvery = 0.25;
// The shortest limit a parent can choose, in minutes.
constexpr int kShortestLimit = [] {
  int shortest = 0;
  for (int minutes : kPlayLimits)
    if (minutes > 0 && (shortest == 0 || minutes < shortest)) shortest = minutes;
  return shortest;
}();

}  // namespace

PlayClock& PlayClock::Start(World& world, std::function<int()> today, std::optional<int> limit_minutes) {
  PlayClock& clock = world.GetSystem<PlayClock>();
  clock.today_ = std::move(today);
  clock.limit_override_ = limit_minutes;
  clock.day_ = clock.kept_day_ = world.settings().GetInt(kPlayDayKey, 0);
  clock.seconds_ = std::max(0, world.settings().GetInt(kPlaySecondsKey, 0));
  clock.kept_ = static_cast<int>(clock.seconds_);
  clock.asked_at_ = -1;  // the date is looked at now, at the start
  clock.Roll();
  world.scenes().redirect_load = [&clock](const std::string& request) { return clock.Redirect(request); };
  return clock;
}

void PlayClock::Roll() {
  if (!today_) return;
  const double now = world_.RunTime();
  if (asked_at_ >= 0 && now - asked_at_ < kAskEvery) return;
  asked_at_ = now;
  const int today = today_();
  if (today == day_) return;
  // A day after today: the clock went back, and that day's play may have been today's. The rest
  // of today counts as played; tomorrow is a new day again.
  const bool clock_put_back = day_ > today;
  day_ = today;
  seconds_ = clock_put_back ? std::max(seconds_, static_cast<double>(LimitSeconds())) : 0;
  // Kept with the next write (a scene change, a pause, the quit): a launch that only looks writes nothing.
}

void PlayClock::Keep() {
  const int whole = static_cast<int>(seconds_);
  if (whole == kept_ && day_ == kept_day_) return;
  world_.settings().SetInts({{kPlayDayKey, day_}, {kPlaySecondsKey, whole}});
  kept_ = whole;
  kept_day_ = day_;
}

// The scenes whose time counts as play are the factory order's own: from the loading screen to
// the end screen, the paint gun workshop and the garage.
bool PlayClock::CountsAsPlay() {
  if (world_.scenes().LoadCount() != play_loads_) {
    play_loads_ = world_.scenes().LoadCount();
    play_ = kit::FactoryFlow::Of(world_).CountsAsPlay(world_.scenes().SceneName());
  }
  return play_;
}

void PlayClock::LateUpdate() {
  Roll();
  if (!CountsAsPlay()) return;
  const bool reached = LimitReached();
  seconds_ += world_.DeltaTime();
  if (static_cast<int>(seconds_) >= kept_ + kKeepEvery || (!reached && LimitReached())) Keep();
}

int PlayClock::Today() {
  Roll();
  return today_ ? day_ : 0;
}

double PlayClock::PlayedToday() {
  Roll();
  return seconds_;
}

int PlayClock::LimitSeconds() {
  const int minutes = limit_override_ ? *limit_override_ : PlayLimitMinutes(world_);
  return std::max(0, minutes) * 60;
}

bool PlayClock::LimitReached() {
  if (!limit_override_ && PlayLimitUnknown(world_)) return true;
  const double played = PlayedToday();
  // No stored limit is shorter than the shortest choice: before that much play (every frame of
  // most days) there is no need to read it.
  if (!limit_override_ && played + 1e-6 < kShortestLimit * 60) return false;
  const int limit = LimitSeconds();
  return limit > 0 && played + 1e-6 >= limit;
}

std::string PlayClock::Redirect(const std::string& request) {
  // A scene change is a good moment to keep the count; the first scene of a run has none to keep
  // yet (and a run refused at its start writes nothing).
  if (!world_.scenes().SceneName().empty()) Keep();
  if (!LimitReached()) return request;
  const kit::FactoryFlow& flow = kit::FactoryFlow::Of(world_);
  for (const SceneEntry& e : world_.scenes().SceneTable()) {
    const bool named = request == e.name || request == std::to_string(e.index) || request == e.file;
    if (!named) continue;
    if (e.name == flow.First(kit::FlowRole::kLaunch) || e.name == kClosedScene || e.name == kCornerScene)
      return request;
    world_.Info("play limit reached: the factory is closed for today");
    return kClosedScene;
  }
  return request;
}

}  // namespace pw
