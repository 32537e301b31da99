#include "stages/paint.h"

#include <array>
#include <cstdio>
#include <string>

#include "effects/scale_btn_effect.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/particles.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"
#include "stages/drag1.h"
#include "stages/paint_fade.h"

namespace pw {

namespace {

using kit::Ease;

constexpr Vec3 kGunRest = paint::kGunRest;
constexpr int kOrderUnder = paint::kOrderUnder, kOrderCurrent = paint::kOrderCurrent;
constexpr std::string_view kCurrentTag = "currentcar", kNeutralTag = "Untagged";

// The group of colour buttons, in the order they are disabled and enabled.
constexpr std::array<std::string_view, 6> kGroup{"yellow", "green", "brown", "skyblue", "purple", "blue"};
// The painter's sprays, stopped on every frame the gun is not held.
constexpr std::array<std::string_view, 6> kPainterSprays{"yellow_p", "blue_p", "purple_p", "brown_p", "skyblue_p",
                                                         "green_p"};

SpriteRenderer& SpriteOf(SceneObject& o) {
  if (auto* s = o.Get<SpriteRenderer>()) return *s;
  throw ScriptStop("object '" + o.Name() + "' has no SpriteRenderer");
}

}  // namespace

// One row of the colours, in the order the per-frame step tests the flags.
struct PaintGunColour {
  bool paint::*flag;
  std::string_view layer;   // L: the layer painted
  std::string_view spray;   // P: the gun's spray
  std::string_view button;  // B: disabled at completion
};

namespace {
constexpr std::array<PaintGunColour, 6> kColours{{
    {&paint::isyellow, "yellowcar", "yellow_paint", "yellow"},
    {&paint::isblue, "bluecar", "blue_paint", "blue"},
    {&paint::ispuprle, "purplecar", "purple_paint", "purple"},
    {&paint::ispink, "browncar", "pink_paint", "pink"},
    {&paint::isred, "skybluecar", "red_paint", "red"},
    {&paint::isgreen, "greencar", "green_paint", "green"},
}};
}  // namespace

void paint::Bind(ClassBuilder<paint>& c) {
  for (const PaintGunColour& colour : kColours)
    c.Handler(colour.button, [flag = colour.flag](paint& p) { p.Choose(flag); });
  c.Sequence("guncomes", &paint::guncomes)
      .Sequence("celeberation", &paint::celeberation)
      .Field("cars", &paint::cars)
      .Field("currentcar", &paint::currentcar)
      .Field("count", &paint::count)
      .Uses("gun")
      .Uses("done", ObjectKind::Sound)
      .Uses("taskparticles", ObjectKind::Particles)
      .UsesEach(kGroup, ObjectKind::TapButton)
      .UsesEach(kPainterSprays, ObjectKind::Particles);
  for (const PaintGunColour& colour : kColours)
    c.Uses(colour.layer, ObjectKind::Sprite)
        .Uses(colour.spray, ObjectKind::Particles)
        .Uses(colour.button, ObjectKind::TapButton);
}

void paint::Choose(bool paint::*flag) {
  kit::Run(*this, guncomes(), "guncomes");
  for (std::string_view b : kGroup) kit::EnableButton(b, false);
  for (const PaintGunColour& c : kColours) this->*c.flag = false;
  this->*flag = true;
}

Task paint::guncomes() {
  if (SceneObject* canvas = world().objects().Find("Canvas")) world().Destroy(*canvas);
  kit::MoveTween("gun", {.x = kGunRest.x, .time = 1, .ease = Ease::OutElastic});
  co_await Wait(1);
  kit::AddComponent<ScaleBtnEffect>("gun");
  kit::AddComponent<Drag1>("gun");
}

Task paint::celeberation() {
  kit::PlayParticles("taskparticles");
  kit::Play("done");
  co_await Wait(3);
}

void paint::OnPointerDown() {
  isdown = true;
  kit::PauseTweens("gun");  // the pulse stands still while the gun sprays
  kit::SetLocalScale("gun", {1, 1, 0});
}

void paint::OfferTouch(TouchOffers& offers) const {
  const bool chosen = isyellow || isblue || ispuprle || ispink || isred || isgreen;
  offers.Target(*this, TouchKind::kHold, chosen ? Readiness::kLive : Readiness::kWaiting);
}

void paint::OnPointerUp() {
  isdown = false;
  kit::ResumeTweens("gun");
}

void paint::Update() {
  if (!isdown) {
    for (std::string_view p : kPainterSprays) kit::StopParticles(p);
    return;
  }
  for (const PaintGunColour& c : kColours)
    if (this->*c.flag) ColourStep(c);
}

void paint::ColourStep(const PaintGunColour& c) {
  count += kCountPerSecond * world().DeltaTime();
  char line[32];
  std::snprintf(line, sizeof line, "%g", count);
  kit::Debug(line);

  for (const ObjectRef& car : cars)
    if (SceneObject* o = car.get()) o->SetTag(std::string(kNeutralTag));
  SceneObject& layer = kit::Find(c.layer);
  layer.SetTag(std::string(kCurrentTag));
  SpriteRenderer& sprite = SpriteOf(layer);
  sprite.shown = true;
  sprite.color = {1, 1, 1, 1};

  if (count < kDone) {
    // Played every painted frame: a spray already going goes on (no fresh start each frame).
    if (auto& spray = kit::Get<ParticleEmitter>(c.spray); !spray.Emitting()) spray.Play();
    // The layer on top fades through white and uncovers the chosen one as the count rises.
    SceneObject* top = currentcar.get();
    PaintCrossFade(top && top != &layer ? top : nullptr, world().objects().Find("whitecar"), kOrderCurrent - 1, count / kDone);
    return;
  }
  Complete(c);
}

void paint::Complete(const PaintGunColour& c) {
  for (const ObjectRef& car : cars) {
    SceneObject* o = car.get();
    if (!o || o->Tag() == kCurrentTag) continue;
    if (auto* s = o->Get<SpriteRenderer>()) s->sorting_order = kOrderUnder;
  }
  for (const PaintGunColour& k : kColours) this->*k.flag = false;
  SceneObject& layer = kit::Find(c.layer);
  currentcar = ObjectRef(layer);
  SpriteOf(layer).sorting_order = kOrderCurrent;
  kit::StopParticles(c.spray);
  for (std::string_view b : kGroup) kit::EnableButton(b, true);
  kit::EnableButton(c.button, false);
  kit::RemoveComponent<Drag1>("gun");
  kit::RemoveComponent<ScaleBtnEffect>("gun");
  kit::RemoveFirstTween("gun");
  kit::SetLocalScale("gun", {1, 1, 0});
  kit::SetPosition("gun", kGunRest);
  count = 0;
}

}  // namespace pw
