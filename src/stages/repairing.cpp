#include "stages/repairing.h"

#include <array>

#include "effects/arrow_effect.h"
#include "kit/ad_request.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "shell/chosen_parts.h"
#include "shell/game_manager.h"
#include "stages/drag.h"

namespace pw {

namespace {

using kit::Ease;

// Where each tool waits to be picked up (local x, y; z unchanged), right of the work area.
constexpr float kReadyX = 3.07f, kReadyY = 0.137f;

void MoveTo(std::string_view tool, float x, float y, float seconds, Ease ease) {
  kit::MoveTween(tool, {.x = x, .y = y, .time = seconds, .ease = ease, .local = true});
}

// The working swing of the drill (towards z -15) and of the hammer (towards z -30), each way.
void Swing(std::string_view tool, float z, float seconds) {
  kit::RotateTween(tool, {.z = z, .time = seconds, .loop = kit::Loop::PingPong, .local = true});
}

// The next tool comes in from the right (and can be picked up 0.8 s later)...
void BringToolIn(std::string_view tool) { MoveTo(tool, kReadyX, kReadyY, 0.75f, Ease::InBack); }
constexpr float kBringInWait = 0.8f;
// ... when it gets the drag component and breathes.
void MakeDraggable(std::string_view tool) {
  kit::AddComponent<Drag>(tool);
  kit::AddComponent<ArrowEffect>(tool);
}
Task ToolComesIn(std::string_view tool) {
  BringToolIn(tool);
  co_await Wait(kBringInWait);
  MakeDraggable(tool);
}

struct Spot {
  float x, y;  // local; z unchanged
  Ease ease;   // of the 0.5 s move there
};

}  // namespace

// What each tool does once it is dragged home, in the order the tools come: its spots, its
// swing (towards swing_z degrees and back, each way in swing_seconds; none when 0), its sound
// and sparks while it works, the rest after the work and the way out of view.
struct RepairWork {
  std::string_view tool;
  std::array<Spot, 2> spots;
  size_t spot_count;
  float swing_z, swing_seconds;
  std::string_view sound, particles;
  float rest;
  Spot exit;
  float exit_wait;
};

namespace {
constexpr std::array<RepairWork, 3> kWork{{
    {"drill", {{{1.38f, -0.93f, Ease::OutBack}, {-1.21f, -0.82f, Ease::InOutBack}}}, 2, -15, 0.25f, "drill_s", {},
     0.5f, {6.5f, -0.93f, Ease::InBack}, 0.5f},
    {"welder", {{{-0.58f, 0.072f, Ease::OutBack}}}, 1, 0, 0, "weld_s", "weld_p", 0.1f, {6.5f, 0.072f, Ease::InBack},
     0.5f},
    {"hammer", {{{0.84f, 0.606f, Ease::OutBack}}}, 1, -30, 0.1f, "hammer_s", {}, 0.5f, {7, -0.82f, Ease::InOutBack},
     1},
}};
}  // namespace

void repairing::Bind(ClassBuilder<repairing>& c) {
  for (const RepairWork& w : kWork)
    c.Uses(w.tool, ObjectKind::Sprite)
        .Uses(w.sound, ObjectKind::Sound)
        .UsesEach(std::array{w.particles}, ObjectKind::Particles);
  // What the drag component the stage gives each tool needs.
  for (const RepairTool& tool : kRepairTools) c.UsesEach(tool.hints);
  c.Uses("rct2", ObjectKind::Sprite).UsesEach(std::array{"pick_s", "drop_s"}, ObjectKind::Sound);
  kit::BindCelebrations(c);
}

void repairing::Start() {
  kit::RequestStageAd(kit::StageAd::CallHeron);
  ShowChosenParts(GameManager::Instance(world()));
  kit::Run(*this, script(), "script");
}

Task repairing::script() {
  co_await Wait(0.1f);
  co_await ToolComesIn(kWork[0].tool);
  for (size_t k = 0; k < kWork.size(); ++k) {
    co_await kit::On(kit::Get<Drag>(kWork[k].tool).arrived);
    co_await Work(kWork[k]);
    if (k + 1 < kWork.size()) co_await ToolComesIn(kWork[k + 1].tool);
  }
  co_await kit::CelebrateThenNext();
}

// The tool slides to each of its spots and works there for 3 s; then it rests and leaves.
Task repairing::Work(const RepairWork& w) {
  const bool swings = w.swing_z != 0;
  co_await Wait(0.1f);
  for (size_t k = 0; k < w.spot_count; ++k) {
    const Spot& spot = w.spots[k];
    MoveTo(w.tool, spot.x, spot.y, 0.5f, spot.ease);
    co_await Wait(0.5f);
    if (swings) Swing(w.tool, w.swing_z, w.swing_seconds);
    // At a later spot the same swing again is dropped by the tween runner for the one still
    // paused on the tool; the resume lets that first swing go on, and with it the pulse paused
    // since the pick-up.
    if (k > 0) kit::ResumeTweens(w.tool);
    kit::Play(w.sound);
    if (!w.particles.empty()) kit::PlayParticles(w.particles);
    co_await Wait(3);
    kit::Stop(w.sound);
    if (!w.particles.empty()) kit::StopParticles(w.particles);
    // Everything on a swinging tool stands still, but a move started after the pause runs.
    if (swings) kit::PauseTweens(w.tool);
  }
  co_await Wait(w.rest);
  MoveTo(w.tool, w.exit.x, w.exit.y, 0.5f, w.exit.ease);
  co_await Wait(w.exit_wait);
}

}  // namespace pw
