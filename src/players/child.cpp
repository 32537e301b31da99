#include "players/child.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "players/autoplay.h"
#include "kit/factory_flow.h"
#include "platform/sprite.h"

namespace pw::app {

namespace {

constexpr double kTapSeconds = 0.1;  // a tap is down for a moment
constexpr float kInnerShare = 0.9f;  // a touch meant for a target lands in the middle 90% of it
constexpr float kBowShare = 0.2f;    // a drag bows to one side by up to a fifth of its length
constexpr float kWaveReach = 0.8f;   // scene units a drag with no goal is waved up or down

}  // namespace

ChildPlayer::ChildPlayer(World& world, const Camera& camera, uint64_t seed)
    : world_(world),
      camera_(camera),
      finger_(world, camera),
      // Its own numbers, apart from the game's: the same seed, another stream.
      random_(seed ^ 0x6368696c64ULL) {}

Vec3 ChildPlayer::Aim(const Area& box, bool outside, Random& random) {
  const Vec3 m = box.Middle();
  const float hw = box.Width() / 2, hh = box.Height() / 2;
  if (!outside)
    return {m.x + random.Range(-hw, hw) * kInnerShare, m.y + random.Range(-hh, hh) * kInnerShare, 0};
  // Beyond one edge (or a corner) by up to kOutsideReach of the size across it: a point of the
  // grown box that is not in the box itself.
  const float gx = hw + kOutsideReach * box.Width(), gy = hh + kOutsideReach * box.Height();
  const int side = random.Range(0, 4);
  const float along = random.Range(-1.0f, 1.0f), out = random.Range(0.02f, 1.0f);
  switch (side) {
    case 0: return {m.x + hw + out * (gx - hw), m.y + along * gy, 0};  // right
    case 1: return {m.x - hw - out * (gx - hw), m.y + along * gy, 0};  // left
    case 2: return {m.x + along * gx, m.y + hh + out * (gy - hh), 0};  // above
    default: return {m.x + along * gx, m.y - hh - out * (gy - hh), 0};  // below
  }
}

Vec3 ChildPlayer::AnyPoint() {
  const float hw = camera_.HalfWidth(), hh = camera_.HalfHeight();
  return {camera_.center.x + random_.Range(-hw, hw), camera_.center.y + random_.Range(-hh, hh), 0};
}

void ChildPlayer::TouchAtRandom() {
  // Half the time a picture on the screen that looks as if it could be pressed, else anywhere.
  Vec3 at = AnyPoint();
  if (random_.Range(0, 2) == 0) {
    const Area view = ViewOf(camera_);
    std::vector<Vec3> art;
    world_.objects().ForEachObject([&](SceneObject& o) {
      if (!o.ActiveInHierarchy() || o.PendingRemoval() || !LooksShown(o)) return;
      const auto* sprite = o.Get<SpriteRenderer>();
      if (!sprite || !sprite->shown || sprite->image.empty()) return;
      const Bounds b = sprite->WorldBounds();
      const Area a = Area{b.min.x, b.min.y, b.max.x, b.max.y}.Clip(view);
      // A thing a hand could cover, not the backdrop.
      if (a.Empty() || a.Width() > view.Width() / 2 || a.Height() > view.Height() / 2) return;
      art.push_back(a.Middle());
    });
    if (!art.empty()) at = art[random_.Range(0, static_cast<int>(art.size()))];
  }
  finger_.Tap(at);
  doing_ = Doing::kTap;
  until_ = began_ + kTapSeconds;
}

void ChildPlayer::StartAction() {
  began_ = world_.RunTime();
  if (random_.Range(0, kRandomOneIn) == 0) return TouchAtRandom();
  std::vector<const TouchTarget*> choices;
  int total = 0;
  for (const TouchTarget& t : finger_.Sees()) {
    if (t.leaves) continue;  // behind the grown-ups' gate: not the child's
    choices.push_back(&t);
    total += t.hinted ? kHintedWeight : 1;
  }
  if (choices.empty()) return TouchAtRandom();
  int pick = random_.Range(0, total);
  const TouchTarget* aim = choices.back();
  for (const TouchTarget* t : choices) {
    pick -= t->hinted ? kHintedWeight : 1;
    if (pick < 0) {
      aim = t;
      break;
    }
  }
  const bool outside = random_.Range(0.0f, 1.0f) < kOutsideShare;
  from_ = Aim(aim->seen, outside, random_);
  finger_.Hold(from_);
  const double hold = random_.Range(static_cast<float>(kHoldMin), static_cast<float>(kHoldMax));
  switch (aim->kind) {
    case TouchKind::kTap:
      doing_ = Doing::kTap;
      until_ = began_ + kTapSeconds;
      break;
    case TouchKind::kHold:
      doing_ = Doing::kHold;
      until_ = began_ + hold;
      break;
    case TouchKind::kDrag:
      doing_ = Doing::kDrag;
      until_ = began_ + hold;
      if (aim->goal) {
        // The object itself towards the goal's middle, let go a little off it.
        const Area& g = *aim->goal;
        const Vec3 off{random_.Range(-kLetGoReach, kLetGoReach) * g.Width(),
                       random_.Range(-kLetGoReach, kLetGoReach) * g.Height(), 0};
        to_ = g.Middle() + off + (from_ - aim->object->Position());
      } else {
        to_ = from_ + Vec3{0, random_.Range(-kWaveReach, kWaveReach), 0};
      }
      bow_ = random_.Range(-kBowShare, kBowShare);
      break;
  }
}

void ChildPlayer::Continue() {
  const double now = world_.RunTime();
  if (doing_ == Doing::kDrag && finger_.Holding()) {
    // Along the way with a bow to one side; the end is where the hand stops, off the middle.
    const float f = static_cast<float>(std::clamp((now - began_) / std::max(1e-3, until_ - began_), 0.0, 1.0));
    const Vec3 d = to_ - from_;
    const Vec3 side{-d.y, d.x, 0};
    finger_.DragTo(from_ + d * f + side * (bow_ * std::sin(f * 3.14159265f)));
  }
  if (now >= until_ || !finger_.Busy()) {
    finger_.Lift();
    doing_ = Doing::kNothing;
    next_action_at_ = now + random_.Range(static_cast<float>(kWaitMin), static_cast<float>(kWaitMax));
  }
}

void ChildPlayer::BeforeStep() {
  const double now = world_.RunTime();
  if (world_.scenes().SceneName() != scene_name_) {
    if (!scene_name_.empty()) {
      char line[160];
      std::snprintf(line, sizeof line, "child: stage %d %s %.2f s", scene_, scene_name_.c_str(),
                    world_.Time() - scene_game_start_);
      world_.Info(line);
    }
    scene_ = world_.scenes().SceneIndex();
    scene_name_ = std::string(world_.scenes().SceneName());
    scene_start_ = now;
    scene_game_start_ = world_.Time();
    finger_.Lift();
    doing_ = Doing::kNothing;
    next_action_at_ = now + random_.Range(static_cast<float>(kWaitMin), static_cast<float>(kWaitMax));
  }
  const kit::FactoryFlow& flow = kit::FactoryFlow::Of(world_);
  if (flow.EndsRound(scene_name_)) {  // the child only looks at its bicycle
    if (now - scene_start_ >= kEndLookSeconds) {
      world_.Info("child: reached the end screen");
      world_.Quit(0);
    }
    return;
  }
  if (now > kGiveUpSeconds) {
    world_.Warn("child: no end screen after " + std::to_string(static_cast<int>(kGiveUpSeconds)) +
                " s of play; the child gives up");
    world_.Quit(kStuckExitCode);
    return;
  }
  if (now - scene_start_ > kStuckSeconds) {
    world_.Warn("child: scene " + std::to_string(scene_) + " did not move on in " +
                std::to_string(static_cast<int>(kStuckSeconds)) + " s of play; the child is stuck");
    world_.Quit(kStuckExitCode);
    return;
  }
  finger_.Tick();
  if (grown_up_->Act(world_, finger_)) return;
  if (scene_name_ == flow.First(kit::FlowRole::kLaunch)) {  // the splash: the parents' notice is the grown-up's
    if (!finger_.Busy()) notice_->Act(world_, finger_);
    return;
  }
  if (doing_ != Doing::kNothing) {
    Continue();
    return;
  }
  if (now >= next_action_at_) StartAction();
}

}  // namespace pw::app
