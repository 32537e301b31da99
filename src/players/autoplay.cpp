#include "players/autoplay.h"

#include "kit/factory_flow.h"
#include "platform/input.h"
#include "platform/world.h"

namespace pw::app {

namespace {
constexpr int kTapFrames = 3;     // a quick tap: down for three frames (50 ms)
constexpr int kSettleFrames = 20; // a child looks at a new scene for a third of a second first
constexpr int kPauseFrames = 12;  // and takes a breath between two taps
}  // namespace

Vec3 Finger::ThroughScreen(Vec3 p) const {
  float px, py;
  camera_.WorldToScreen(p, px, py);
  // Whole pixels, as a touch screen reports them; then back the way the front end maps a touch.
  return camera_.ScreenToWorld(static_cast<float>(static_cast<int>(px + 0.5f)),
                               static_cast<float>(static_cast<int>(py + 0.5f)));
}

void Finger::Tap(Vec3 p) {
  Hold(p);
  lift_in_ = kTapFrames;
}

void Finger::Hold(Vec3 p) {
  if (down_) Lift();
  touching_ = ThroughScreen(p);
  world_.GetSystem<PointerInput>().Press(1, touching_);
  down_ = true;
  lift_in_ = -1;
}

void Finger::DragTo(Vec3 p) {
  if (!down_) return;
  touching_ = ThroughScreen(p);
  world_.GetSystem<PointerInput>().Move(1, touching_);
}

void Finger::Lift() {
  if (!down_) return;
  world_.GetSystem<PointerInput>().Release(1, touching_);
  down_ = false;
  lift_in_ = -1;
}

const std::vector<TouchTarget>& Finger::Sees() {
  if (seen_frame_ != world_.Frame()) {
    sees_ = TouchTargets(world_, camera_, hints_);
    seen_frame_ = world_.Frame();
  }
  return sees_;
}

std::optional<TouchTarget> Finger::Sees(SceneObject& object) { return TouchTargetOf(world_, camera_, object); }

std::optional<TouchTarget> Finger::Sees(std::string_view object_name) {
  SceneObject* o = world_.objects().Find(object_name);
  return o ? Sees(*o) : std::nullopt;
}

void Finger::Tick() {
  if (down_ && lift_in_ > 0 && --lift_in_ == 0) Lift();
}

Autoplay::Autoplay(World& world, const Camera& camera, int playthroughs)
    : world_(world), finger_(world, camera, Hints::kLeftOut), rounds_{.wanted = playthroughs} {
  // An ad over the game comes first; then the crane (in metal delivery its controls are the live
  // targets, not a button); then the buttons.
  moves_.push_back(MakeAdCloseMove());
  moves_.push_back(MakeGateMove());  // the grown-ups' gate: passed for the notice, else closed
  moves_.push_back(MakeCraneMove());
  moves_.push_back(MakeAssemblyMove());  // assembly: the part chain, the tyre and the bottle
  moves_.push_back(MakeToolDragMove());  // repairing: each tool dragged onto the work area
  // The player's own picks come from the game's seed without drawing on the game's numbers.
  moves_.push_back(MakePaintingMove(world.random()));
  moves_.push_back(MakeEndMove(rounds_));
  moves_.push_back(MakeClosedMove(rounds_));
  moves_.push_back(MakePaintGunMove(rounds_, world.random()));
  moves_.push_back(MakeGarageMove());
  moves_.push_back(MakeTapMove());
}

void Autoplay::BeforeStep() {
  finger_.Tick();
  if (world_.scenes().LoadCount() != loads_seen_) {
    loads_seen_ = world_.scenes().LoadCount();
    rounds_.at_end = kit::FactoryFlow::Of(world_).EndsRound(world_.scenes().SceneName());
    if (rounds_.at_end) ++rounds_.ends_seen;
    settle_frames_ = kSettleFrames;
    finger_.Lift();
    holding_ = nullptr;
  }
  if (rounds_.done) {
    world_.Quit(0);
    return;
  }
  if (settle_frames_ > 0) {
    --settle_frames_;
    return;
  }
  if (holding_) {
    if (!holding_->Act(world_, finger_) || !finger_.Holding()) holding_ = nullptr;
    return;
  }
  if (finger_.Busy()) {  // a tap still going down and up
    settle_frames_ = kPauseFrames;
    return;
  }
  for (auto& move : moves_)
    if (move->Act(world_, finger_)) {
      if (finger_.Holding()) holding_ = move.get();
      break;
    }
}

}  // namespace pw::app
