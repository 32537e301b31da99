// The player in the last rooms of the factory. In painting it taps a colour (picked by the seed),
// holds the painter, lets go once half-way and holds again until the colour is complete, then
// taps a style (picked by the seed). On the end screen it looks at its bicycle first, then taps
// replay, or after the last round the paint gun workshop. There it paints two colours with the
// gun, dragging it up and down while it sprays and letting go once in between; then it is done
// (after the last round) or holds the home button until it leads to the menu.

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "players/autoplay.h"
#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/world.h"
#include "stages/drag1.h"
#include "stages/paint.h"

namespace pw::app {

namespace {

constexpr std::array<std::string_view, 7> kPaintColours{"white", "brown", "yellow", "blue", "green", "purple", "skyblue"};
constexpr std::array<std::string_view, 7> kStyleButtons{"sb1", "sb2", "sb3", "sb4", "sb5", "sb6", "sb7"};
constexpr std::array<std::string_view, 6> kGunButtons{"yellow", "green", "brown", "skyblue", "purple", "blue"};

constexpr int kHalfHold = 200;        // frames: the painter needs about 400 frames of holding
constexpr int kBreathFrames = 30;     // between letting go and pressing again
constexpr double kAdmireSeconds = 2;  // the child looks at the finished bicycle
constexpr float kGunHalfway = 12;     // the gun's count (of 25) at which the player lets go once
constexpr float kDragReach = 0.6f;    // scene units the gun is moved up and down while spraying

// The middle of the named object's box, if the game lists it as a tap a finger can make now.
bool Live(Finger& finger, std::string_view name, Vec3& middle) {
  const std::optional<TouchTarget> t = finger.Sees(name);
  if (!t || t->kind != TouchKind::kTap) return false;
  middle = t->middle;
  return true;
}

// The workshop's way home is held, as on every stage, until it leaves for the menu.
bool HoldHome(Finger& finger) {
  const std::optional<TouchTarget> t = finger.Sees("home_hold");
  if (!t || t->kind != TouchKind::kHold) return false;
  finger.Hold(t->middle);
  return true;
}

// A button that is there but takes no taps.
bool Disabled(World& world, std::string_view name) {
  SceneObject* o = world.objects().Find(name);
  auto* button = o && !o->PendingRemoval() ? o->Get<TapButton>() : nullptr;
  return button && !button->enabled;
}

// The player's pick among a row of buttons (colours, styles). It taps the picked one when a finger
// could press it. It passes it over for the next one in the row that a finger could press now
// when the pick takes no taps, or when for kGiveUpSeconds another in the row could have been
// pressed and the pick could not: a child does not tap a faded button for ever.
class Pick {
 public:
  static constexpr double kGiveUpSeconds = 5;

  void Reset(int index) {
    index_ = index;
    waited_ = 0;
  }
  int Index() const { return index_; }

  template <class Names>
  bool Tap(World& world, Finger& finger, const Names& names) {
    Vec3 middle;
    if (Live(finger, names[index_], middle)) {
      waited_ = 0;
      finger.Tap(middle);
      return true;
    }
    const int n = static_cast<int>(std::size(names));
    for (int step = 1; step < n; ++step) {
      const int other = (index_ + step) % n;
      if (!Live(finger, names[other], middle)) continue;
      // Another could be pressed and the pick could not: the wait counts.
      waited_ += world.DeltaTime();
      if (!Disabled(world, names[index_]) && waited_ < kGiveUpSeconds) return false;
      Reset(other);
      finger.Tap(middle);
      return true;
    }
    return false;
  }

 private:
  int index_ = 0;
  double waited_ = 0;
};

// A visit of a scene, as the player sees it: it begins at the first look at the scene after the
// player has seen another one (the player looks at every scene, so a replay is a new visit).
class Visit {
 public:
  // True at the first look of a new visit.
  bool Enter(bool in_scene, double now) {
    bool fresh = in_scene && !inside_;
    inside_ = in_scene;
    if (fresh) since_ = now;
    return fresh;
  }
  double Seconds(double now) const { return now - since_; }

 private:
  bool inside_ = false;
  double since_ = 0;
};

class PaintingMove : public AutoplayMove {
 public:
  explicit PaintingMove(Random picks) : picks_(picks) {}

  bool Act(World& world, Finger& finger) override {
    const bool here = world.scenes().SceneName() == std::string_view("painting");
    if (visit_.Enter(here, world.Time())) {
      colour_.Reset(picks_.Range(0, 7));
      style_.Reset(picks_.Range(1, 8) - 1);
      colour_tapped_ = style_tapped_ = let_go_ = false;
      held_ = breath_ = 0;
    }
    if (!here) return false;

    if (!style_tapped_ && style_.Tap(world, finger, kStyleButtons)) {
      style_tapped_ = true;
      return true;
    }
    // The painter is there once a colour is chosen, whoever chose it.
    if (SceneObject* painter = world.objects().Find("painter")) {
      if (finger.Holding()) {
        if (!let_go_ && ++held_ >= kHalfHold) {
          finger.Lift();
          let_go_ = true;
          breath_ = kBreathFrames;
        }
        return true;
      }
      if (breath_ > 0) {
        --breath_;
        return true;
      }
      if (const std::optional<TouchTarget> t = finger.Sees(*painter)) {
        finger.Hold(t->middle);
        held_ = 0;
      }
      return true;
    }
    if (finger.Holding()) finger.Lift();  // the painter went away under the finger: it is done
    if (!colour_tapped_ && colour_.Tap(world, finger, kPaintColours)) colour_tapped_ = true;
    return true;  // the rest of the stage plays by itself
  }

 private:
  Random picks_;
  Visit visit_;
  Pick colour_, style_;
  bool colour_tapped_ = false, style_tapped_ = false, let_go_ = false;
  int held_ = 0, breath_ = 0;
};

class EndMove : public AutoplayMove {
 public:
  explicit EndMove(Rounds& rounds) : rounds_(rounds) {}

  bool Act(World& world, Finger& finger) override {
    const bool here = rounds_.at_end;
    if (visit_.Enter(here, world.Time())) tapped_ = false;
    if (!here) return false;
    if (visit_.Seconds(world.Time()) < kAdmireSeconds || tapped_) return true;
    if (!rounds_.Last()) {
      tapped_ = TapIfLive(finger, "replay");
      return true;
    }
    tapped_ = TapIfLive(finger, "workshop");
    if (!tapped_ && !world.objects().Find("workshop")) rounds_.done = true;  // an end screen without it
    return true;
  }

 private:
  Rounds& rounds_;
  Visit visit_;
  bool tapped_ = false;
};

class PaintGunMove : public AutoplayMove {
 public:
  PaintGunMove(Rounds& rounds, Random picks) : rounds_(rounds), picks_(picks) {}

  bool Act(World& world, Finger& finger) override {
    const bool here = world.scenes().SceneName() == "paint_gun";
    if (visit_.Enter(here, world.Time())) {
      const int first = picks_.Range(0, 6);
      second_ = (first + 1 + picks_.Range(0, 5)) % 6;
      colour_.Reset(first);
      painted_ = 0;
      was_painting_ = let_go_ = tapped_home_ = false;
      breath_ = 0;
    }
    if (!here) return false;
    SceneObject* gun = world.objects().Find("gun");
    paint* p = gun ? gun->Get<paint>() : nullptr;
    if (!p) return true;
    const bool painting = p->isyellow || p->isblue || p->ispuprle || p->ispink || p->isred || p->isgreen;
    if (was_painting_ && !painting) {
      // The second colour differs from the first, also when the first pick was passed over.
      if (++painted_ == 1) colour_.Reset(second_ != colour_.Index() ? second_ : (second_ + 1) % 6);
      let_go_ = false;
      if (finger.Holding()) finger.Lift();
      breath_ = kBreathFrames;
    }
    was_painting_ = painting;
    if (breath_ > 0) {
      --breath_;
      return true;
    }

    if (painting) {
      if (!gun->Get<Drag1>()) return true;  // still flying in
      if (finger.Holding()) {
        // Up and down while it sprays; once, half-way, the gun is let go and jumps back.
        ++held_;
        finger.DragTo(grip_ + Vec3{0, kDragReach * std::sin(held_ * 0.05f), 0});
        if (!let_go_ && p->count >= kGunHalfway) {
          finger.Lift();
          let_go_ = true;
          breath_ = kBreathFrames;
        }
        return true;
      }
      if (const std::optional<TouchTarget> t = finger.Sees(*gun)) {
        grip_ = t->middle;
        finger.Hold(grip_);
        held_ = 0;
      }
      return true;
    }
    if (painted_ < 2) {
      colour_.Tap(world, finger, kGunButtons);
      return true;
    }
    if (rounds_.Last()) {
      rounds_.done = true;
    } else if (!tapped_home_) {
      tapped_home_ = HoldHome(finger);
    }
    return true;
  }

 private:
  Rounds& rounds_;
  Random picks_;
  Visit visit_;
  Pick colour_;
  int second_ = 0;
  int painted_ = 0, held_ = 0, breath_ = 0;
  bool was_painting_ = false, let_go_ = false, tapped_home_ = false;
  Vec3 grip_;
};

}  // namespace

bool TapIfLive(Finger& finger, std::string_view name) {
  Vec3 middle;
  if (!Live(finger, name, middle)) return false;
  finger.Tap(middle);
  return true;
}

std::unique_ptr<AutoplayMove> MakePaintingMove(Random picks) { return std::make_unique<PaintingMove>(picks); }
std::unique_ptr<AutoplayMove> MakeEndMove(Rounds& rounds) { return std::make_unique<EndMove>(rounds); }
std::unique_ptr<AutoplayMove> MakePaintGunMove(Rounds& rounds, Random picks) {
  return std::make_unique<PaintGunMove>(rounds, picks);
}

}  // namespace pw::app
