#include "players/monkey.h"

#include <string>

#include "kit/factory_flow.h"
#include "platform/world.h"

namespace pw::app {

Monkey::Monkey(World& world, const Camera& camera, double seconds_per_scene, uint64_t seed)
    : world_(world),
      camera_(camera),
      finger_(world, camera),
      autoplay_(world, camera, 1),
      // Its own numbers, apart from the game's: the same seed, another stream.
      random_(seed ^ 0x6d6f6e6b6579ULL),
      per_scene_(seconds_per_scene) {}

Vec3 Monkey::AnyPoint() {
  // Anywhere on the glass, the letterbox included.
  const float hw = camera_.HalfWidth(), hh = camera_.HalfHeight();
  return {camera_.center.x + random_.Range(-hw, hw), camera_.center.y + random_.Range(-hh, hh), 0};
}

void Monkey::BeforeStep() {
  const double now = world_.Time();
  if (!scene_seen_ || world_.scenes().SceneName() != scene_) {
    if (scene_seen_ && !handed_over_) played_[scene_] += now - visit_start_;
    scene_seen_ = true;
    scene_ = world_.scenes().SceneName();
    visit_start_ = now;
    handed_over_ = false;
  }
  // The random play this scene has had, in earlier visits and in this one.
  const double in_scene = played_[scene_] + (now - visit_start_);
  if (!handed_over_ && in_scene < per_scene_) {
    Play();
    return;
  }
  if (!handed_over_) {
    finger_.Lift();
    frames_left_ = 0;
    dragging_ = false;
    handed_over_ = true;
    handed_at_ = now;
    played_[scene_] = per_scene_;
    if (kit::FactoryFlow::Of(world_).EndsRound(scene_)) {  // the end screen has had its time: every scene has
      world_.Info("monkey: played " + std::to_string(per_scene_) + " s in every scene up to the end screen");
      world_.Quit(0);
      return;
    }
  }
  if (now - handed_at_ > kStuckSeconds) {
    world_.Warn("monkey: scene " + std::to_string(world_.scenes().SceneIndex()) + " did not move on in " +
                std::to_string(kStuckSeconds) + " s of play after the random play; the game is stuck");
    world_.Quit(kStuckExitCode);
    return;
  }
  autoplay_.BeforeStep();
}

void Monkey::Play() {
  finger_.Tick();
  if (finger_.Busy() && !finger_.Holding()) return;  // a tap going down and up
  if (finger_.Holding()) {
    if (dragging_) {
      // Straight from where it went down to where it goes, one step a frame.
      const float f = 1.0f - static_cast<float>(frames_left_) / static_cast<float>(drag_frames_);
      finger_.DragTo(from_ + (to_ - from_) * f);
    }
    if (--frames_left_ <= 0) {
      finger_.Lift();
      dragging_ = false;
    }
    return;
  }
  if (frames_left_ > 0) {  // a pause between two touches
    --frames_left_;
    return;
  }
  const int pick = random_.Range(0, 100);
  if (pick < 55) {
    finger_.Tap(AnyPoint());
  } else if (pick < 70) {
    // A hold in one place: a crane control, a welder, or nothing at all.
    finger_.Hold(AnyPoint());
    frames_left_ = random_.Range(2, 150);
  } else if (pick < 90) {
    from_ = AnyPoint();
    to_ = AnyPoint();
    finger_.Hold(from_);
    dragging_ = true;
    drag_frames_ = frames_left_ = random_.Range(5, 120);
  } else {
    frames_left_ = random_.Range(1, 40);
  }
}

}  // namespace pw::app
