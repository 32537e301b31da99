#include "stages/painter.h"

#include <array>

#include "effects/hold_hand.h"
#include "kit/verbs.h"
#include "platform/sprite.h"
#include "shell/chosen_colour.h"
#include "shell/game_manager.h"

namespace pw {

namespace {

const PaintColour* Current(World& world) { return PaintColourOf(GameManager::Instance(world).cycles); }

float PressAmount(const PaintColour& c) { return static_cast<float>(painter::PressSteps(c.code)) * painter::kStepPerFrame; }

float Alpha(const PaintColour& c) { return kit::Get<SpriteRenderer>(c.layer).color.a; }

// Every write to a layer sets its whole colour: white, with the new alpha.
void AddAlpha(const PaintColour& c, float amount) { kit::SetColor(c.layer, {1, 1, 1, Alpha(c) + amount}); }

}  // namespace

void painter::Bind(ClassBuilder<painter>& c) {
  c.Handler("dwon", &painter::dwon)
      .Handler("up", &painter::up)
      .Field("chk", &painter::chk)
      .UsesEach(std::array{"paint_s", "ok_s"}, ObjectKind::Sound)
      .UsesEach(std::array{"ind_painter", "hold_hand"});
  for (const PaintColour& colour : kPaintColours)
    c.Uses(colour.layer, ObjectKind::Sprite).Uses(colour.particles, ObjectKind::Particles);
}

void painter::dwon() {
  const PaintColour* c = Current(world());
  if (!c) return;
  if (Alpha(*c) > kComplete) return;  // this colour is done: it completes only once
  chk = true;
  pressed_at_ = world().Time();
  burst_until_ = -1;
  kit::PlayParticles(c->particles);
  kit::Play("paint_s");
  AddAlpha(*c, PressAmount(*c));
  kit::HideHint("ind_painter");
}

void painter::Update() {
  if (!chk) return;
  const PaintColour* c = Current(world());
  if (!c) return;
  AddAlpha(*c, kStepPerFrame);  // per frame, not per second
  if (Alpha(*c) > kComplete) {
    Complete(*c);
    return;
  }
  if (burst_until_ >= 0 && world().Time() + 1e-9 >= burst_until_) {
    LetGo(*c);
    kit::Get<HoldHand>("hold_hand").Show(object());  // this is how it is held
  }
}

void painter::Complete(const PaintColour& c) {
  chk = false;  // the completion ends the press
  burst_until_ = -1;
  const bool purple = c.code == 6, skyblue = c.code == 7, white = c.code == 1;
  if (skyblue) kit::Log("a rha hai");
  completed.Raise();
  if (purple) kit::Log("a rha hai");
  kit::StopParticles(c.particles);
  kit::Stop("paint_s");
  if (white) kit::Play("ok_s");
  kit::HideHint("ind_painter");
  if (!white) kit::Play("ok_s");
}

void painter::up() {
  const PaintColour* c = Current(world());
  if (!c || !chk) return;  // no press of a valid colour is under way (or it completed)
  const double now = world().Time(), held = now - pressed_at_;
  if (held < kTapSeconds) {
    burst_until_ = pressed_at_ + kBurstSeconds;  // a tap: the spray goes on for a moment
    return;
  }
  if (held < kShortHold) {
    burst_until_ = now + kCoastSeconds;  // let go early: the spray runs on a little
    return;
  }
  LetGo(*c);
}

void painter::LetGo(const PaintColour& c) {
  chk = false;
  burst_until_ = -1;
  kit::StopParticles(c.particles);
  kit::Stop("paint_s");
  kit::ShowHint("ind_painter");
}

}  // namespace pw
