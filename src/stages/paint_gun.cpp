#include "stages/paint_gun.h"

#include <string>

#include "kit/verbs.h"
#include "platform/audio.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "shell/chosen_colour.h"
#include "shell/chosen_parts.h"
#include "shell/chosen_style.h"
#include "shell/game_manager.h"
#include "stages/paint.h"

namespace pw {

namespace {

paint& PaintOf(const ObjectRef& gun) {
  SceneObject* o = gun.get();
  paint* p = o ? o->Get<paint>() : nullptr;
  if (!p) throw ScriptStop("paint_gun: the object in 'gun' carries no paint");
  return *p;
}

bool Painting(const paint& p) { return p.isyellow || p.ispuprle || p.isred || p.ispink || p.isblue || p.isgreen; }

constexpr std::string_view kGunSprays[] = {"yellow_paint", "blue_paint", "purple_paint", "pink_paint", "red_paint",
                                           "green_paint"};

// The workshop's colour buttons carry the names of the painting stage's colours (all but white).
constexpr std::string_view kColourButtons[] = {"yellow", "green", "brown", "skyblue", "purple", "blue"};

}  // namespace

void paint_gun::Bind(ClassBuilder<paint_gun>& c) {
  c.Field("gun", &paint_gun::gun)
      .UsesEach(kColourButtons, ObjectKind::TapButton)
      .Uses("spray_s", ObjectKind::Sound)
      .UsesEach(kGunSprays, ObjectKind::Particles);
}

void paint_gun::Start() {
  ShowChosenParts(GameManager::Instance(world()));
  ShowChosenStyle(GameManager::Instance(world()));
  paint& p = PaintOf(gun);
  const PaintColour* colour = PaintColourOf(GameManager::Instance(world()).cycles);
  if (!colour) return;  // nothing painted yet: the bare frame stays on top
  // The painted colour is the layer on top, the one the gun's first colour fades away.
  SceneObject& layer = kit::Find(colour->layer);
  for (const ObjectRef& car : p.cars)
    if (SceneObject* o = car.get(); o && o != &layer) {
      if (auto* s = o->Get<SpriteRenderer>()) s->color = {1, 1, 1, 0};
      o->SetTag("Untagged");
    }
  kit::SetColor(colour->layer, {1, 1, 1, 1});
  kit::SetSortingOrder(colour->layer, 20);
  layer.SetTag("currentcar");
  p.currentcar = ObjectRef(layer);
  for (std::string_view b : kColourButtons)
    if (b == colour->name) kit::EnableButton(b, false);  // that colour is on already
}

void paint_gun::Update() {
  paint& p = PaintOf(gun);
  const bool painting = Painting(p);
  if (was_painting_ && !painting) kit::Run(p, p.celeberation(), "celeberation");
  was_painting_ = painting;
  // The spray hisses while the gun is held with a colour chosen.
  const bool spraying = painting && p.isdown;
  if (spraying != spraying_) {
    spraying_ = spraying;
    if (spraying) {
      kit::Play("spray_s");
    } else {
      // The gun itself stops its sprays only when a colour is complete; let go half-way, it
      // would go on spraying in the child's absence.
      kit::Stop("spray_s");
      for (std::string_view s : kGunSprays) kit::StopParticles(s);
    }
  }
}

}  // namespace pw
