#include "players/child.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>

#include "players/autoplay.h"
#include "kit/factory_flow.h"
#include "platform/box_shape.h"
#include "platform/hold_control.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "shell/garage.h"

namespace pw::app {

namespace {

constexpr double kWaitMin = 0.6, kWaitMax = 2.0;   // seconds before each action
constexpr double kHoldMin = 0.3, kHoldMax = 2.5;   // seconds a hold or a drag lasts
constexpr double kTapSeconds = 0.1;                // a tap is down for a moment
constexpr float kMissShare = 1.0f / 3.0f;          // a miss of up to a third of the target's size
constexpr float kWobbleShare = 1.0f / 5.0f;        // a drag strays up to a fifth of its length
constexpr float kHintReach = 1.0f;                 // scene units: a hint this close points at a target
constexpr float kMotionDecay = 0.9f;               // per frame: motion fades in about half a second
constexpr float kMoving = 0.05f;                   // scene units of recent motion that catch the eye
constexpr float kGunReach = 0.8f;                  // how far the paint gun is waved up or down

// The components whose objects point at something: arrows that bob, blink or slide.
constexpr std::array<std::string_view, 5> kHintClasses = {"DownArrowEffect", "LeftArrowEffect", "ArrowEffect",
                                                           "BlinkEffect", "IdleHint"};
// A target that itself pulses is hinted too.
constexpr std::array<std::string_view, 3> kPulseClasses = {"ButtonEffect", "ScaleBtnEffect", "PlayButtonTween"};


bool HasAny(const SceneObject& o, std::span<const std::string_view> classes) {
  return std::any_of(classes.begin(), classes.end(), [&](std::string_view c) { return o.GetByClass(c) != nullptr; });
}

}  // namespace

std::vector<LiveTarget> LiveTargets(World& world, const Camera& camera) {
  const float view_x = camera.HalfWidth(), view_y = camera.HalfHeight();
  auto& input = world.GetSystem<PointerInput>();
  std::vector<LiveTarget> targets;
  std::vector<Vec3> hints;
  world.ForEachObject([&](SceneObject& o) {
    if (!o.ActiveInHierarchy() || o.PendingRemoval()) return;
    if (HasAny(o, kHintClasses) && LooksShown(o)) hints.push_back(o.Position());
    auto* shape = o.Get<BoxShape2D>();
    if (!shape || !shape->enabled) return;
    LiveTarget t;
    if (auto* button = o.Get<TapButton>()) {
      if (!button->enabled || button->Held()) return;
      if (std::find(kButtonsNeverTapped.begin(), kButtonsNeverTapped.end(), button->handler) != kButtonsNeverTapped.end()) return;
      t.kind = LiveTarget::Kind::kTap;
    } else if (o.Get<HoldControl>() || o.GetByClass("paint")) {
      t.kind = o.GetByClass("Drag1") ? LiveTarget::Kind::kDrag : LiveTarget::Kind::kHold;
    } else if (o.GetByClass("Drag") || o.GetByClass("Drag1")) {
      t.kind = LiveTarget::Kind::kDrag;
    } else if (o.GetByClass("AdCloseButton")) {
      t.kind = LiveTarget::Kind::kTap;
    } else if (o.GetByClass("HomeHold") && world.SceneName() == kGarageScene) {
      t.kind = LiveTarget::Kind::kHold;  // the garage's only way on: held like any other button
    } else {
      return;
    }
    if (!LooksShown(o)) return;
    WorldBox2D box = shape->WorldBox();
    t.middle = box.center;
    t.width = 2 * (std::fabs(box.half_x.x) + std::fabs(box.half_y.x));
    t.height = 2 * (std::fabs(box.half_x.y) + std::fabs(box.half_y.y));
    // A finger reaches only what is on the glass.
    if (std::fabs(t.middle.x - camera.center.x) > view_x || std::fabs(t.middle.y - camera.center.y) > view_y) return;
    if (input.HitTest(t.middle) != shape) return;  // something lies in front of it
    t.object = &o;
    t.hinted = HasAny(o, kPulseClasses);
    targets.push_back(t);
  });
  // A hint points at the nearest target, if one is near enough.
  for (Vec3 h : hints) {
    LiveTarget* nearest = nullptr;
    float best = kHintReach;
    for (LiveTarget& t : targets)
      if (float d = Length(Vec3{h.x - t.middle.x, h.y - t.middle.y, 0}); d < best) best = d, nearest = &t;
    if (nearest) nearest->hinted = true;
  }
  return targets;
}

ChildPlayer::ChildPlayer(World& world, const Camera& camera, uint64_t seed)
    : world_(world),
      camera_(camera),
      finger_(world, camera),
      // Its own numbers, apart from the game's: the same seed, another stream.
      random_(seed ^ 0x6368696c64ULL) {}

Vec3 ChildPlayer::AnyPoint() {
  const float hw = camera_.HalfWidth(), hh = camera_.HalfHeight();
  return {camera_.center.x + random_.Range(-hw, hw), camera_.center.y + random_.Range(-hh, hh), 0};
}

Vec3 ChildPlayer::Miss(const LiveTarget& t) {
  const float r = random_.Range(0.0f, kMissShare), a = random_.Range(0.0f, 6.2831853f);
  return t.middle + Vec3{r * std::cos(a) * t.width, r * std::sin(a) * t.height, 0};
}

Vec3 ChildPlayer::DragGoal(const LiveTarget& t) {
  // A repair tool goes onto the work area, where the hand shows it; the paint gun is waved over
  // the bicycle, up or down.
  if (t.object->GetByClass("Drag"))
    if (SceneObject* area = world_.Find("rct2"))
      if (const auto* sprite = area->Get<SpriteRenderer>()) {
        Bounds b = sprite->WorldBounds();
        Vec3 middle{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0};
        return middle + (from_ - t.object->Position());
      }
  return from_ + Vec3{0, random_.Range(-kGunReach, kGunReach), 0};
}

void ChildPlayer::NoteMotion(const std::vector<LiveTarget>& targets) {
  for (const LiveTarget& t : targets) {
    const ObjectId id = t.object->Id();
    const uint64_t key = (static_cast<uint64_t>(id.generation) << 32) | id.index;
    auto [it, fresh] = motion_.try_emplace(key, Motion{t.middle, 0});
    if (!fresh) {
      it->second.moved = it->second.moved * kMotionDecay + Length(t.middle - it->second.last);
      it->second.last = t.middle;
    }
  }
}

void ChildPlayer::StartAction() {
  std::vector<LiveTarget> targets = LiveTargets(world_, camera_);
  const LiveTarget* pick = nullptr;
  std::vector<const LiveTarget*> hinted;
  for (const LiveTarget& t : targets)
    if (t.hinted) hinted.push_back(&t);
  if (!hinted.empty()) {
    pick = hinted[random_.Range(0, static_cast<int>(hinted.size()) - 1)];
  } else {
    float most = kMoving;
    for (const LiveTarget& t : targets) {
      const ObjectId id = t.object->Id();
      const uint64_t key = (static_cast<uint64_t>(id.generation) << 32) | id.index;
      if (auto it = motion_.find(key); it != motion_.end() && it->second.moved > most) {
        most = it->second.moved;
        pick = &t;
      }
    }
    if (!pick && !targets.empty()) pick = &targets[random_.Range(0, static_cast<int>(targets.size()) - 1)];
  }
  began_ = world_.RunTime();
  if (!pick) {  // nothing to reach for: a tap anywhere
    finger_.Tap(AnyPoint());
    doing_ = Doing::kTap;
    until_ = began_ + kTapSeconds;
    return;
  }
  from_ = Miss(*pick);
  finger_.Hold(from_);
  switch (pick->kind) {
    case LiveTarget::Kind::kTap:
      doing_ = Doing::kTap;
      until_ = began_ + kTapSeconds;
      break;
    case LiveTarget::Kind::kHold:
      doing_ = Doing::kHold;
      until_ = began_ + random_.Range(static_cast<float>(kHoldMin), static_cast<float>(kHoldMax));
      break;
    case LiveTarget::Kind::kDrag:
      doing_ = Doing::kDrag;
      until_ = began_ + random_.Range(static_cast<float>(kHoldMin), static_cast<float>(kHoldMax));
      to_ = DragGoal(*pick);
      wobble_ = random_.Range(-kWobbleShare, kWobbleShare);
      break;
  }
}

void ChildPlayer::Continue() {
  const double now = world_.RunTime();
  if (doing_ == Doing::kDrag && finger_.Holding()) {
    // Along the way with a bow to one side, back on the line at both ends.
    const float f = static_cast<float>(std::clamp((now - began_) / std::max(1e-3, until_ - began_), 0.0, 1.0));
    const Vec3 d = to_ - from_;
    const Vec3 side{-d.y, d.x, 0};
    finger_.DragTo(from_ + d * f + side * (wobble_ * std::sin(f * 3.14159265f)));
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
    scene_ = world_.SceneIndex();
    scene_name_ = std::string(world_.SceneName());
    scene_start_ = now;
    scene_game_start_ = world_.Time();
    finger_.Lift();
    doing_ = Doing::kNothing;
    motion_.clear();
    next_action_at_ = now + random_.Range(static_cast<float>(kWaitMin), static_cast<float>(kWaitMax));
  }
  if (kit::FactoryFlow::Of(world_).EndsRound(scene_name_)) {  // the child only looks at its bicycle
    if (now - scene_start_ >= kEndLookSeconds) {
      world_.Info("child: reached the end screen");
      world_.Quit(0);
    }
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
  NoteMotion(LiveTargets(world_, camera_));
  if (doing_ != Doing::kNothing) {
    Continue();
    return;
  }
  if (now >= next_action_at_) StartAction();
}

}  // namespace pw::app
