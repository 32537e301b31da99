#include "stages/painting.h"

#include <array>
#include <string>

#include "kit/ad_request.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "shell/chosen_parts.h"
#include "shell/game_manager.h"
#include "stages/painter.h"

namespace pw {

namespace {

using kit::Ease;

// The order in which the script enables the colour buttons.
constexpr std::string_view kButtonOrder[] = {"white", "purple", "green", "yellow", "skyblue", "blue", "brown"};

// Activates or deactivates the object a field refers to; an empty reference stops the step.
void SetActive(const ObjectRef& ref, std::string_view field, bool active) {
  SceneObject* o = ref.get();
  if (!o) throw ScriptStop("painting has no object in '" + std::string(field) + "'");
  o->SetActive(active);
}

}  // namespace

// The painter component on the object of the field `painter`; without one the step stops.
pw::painter& painting::Painter() const {
  SceneObject* o = painter.get();
  pw::painter* p = o ? o->Get<pw::painter>() : nullptr;
  if (!p) throw ScriptStop("painting has no painter component in 'painter'");
  return *p;
}

void painting::Bind(ClassBuilder<painting>& c) {
  c.Field("painter", &painting::painter).Field("stylebar", &painting::stylebar);
  // Each colour button's handler is a step sequence of its own, with the colour's code.
  for (const PaintColour& colour : kPaintColours)
    c.Sequence(colour.name, [code = colour.code](painting& p) { return p.Colour(code); });
  for (std::string_view style : kPaintingStyles) c.Awaited(style);
  c.UsesEach(kButtonOrder, ObjectKind::TapButton)
      .UsesEach(kPaintingStyles)
      .UsesEach(std::array{"color_board", "ind_painter"})
      .Uses("board_s", ObjectKind::Sound);
  kit::BindCelebrations(c);
}

void painting::Start() {
  kit::RequestStageAd(kit::StageAd::Heron_Tern);
  SetActive(painter, "painter", false);
  SetActive(stylebar, "stylebar", false);
  ShowChosenParts(GameManager::Instance(world()));
  kit::ScaleTween("color_board", {.x = 1, .y = 1, .time = 0.75f, .ease = Ease::OutBack, .local = true});
  kit::Play("board_s");
  kit::Run(*this, script(), "script");
}

Task painting::script() {
  co_await Wait(1);
  for (std::string_view b : kButtonOrder) kit::EnableButton(b, true);
  co_await kit::On(Painter().completed);
  co_await Wait(0.1f);
  SetActive(painter, "painter", false);
  SetActive(stylebar, "stylebar", true);
  const size_t style = co_await kit::On(kPaintingStyles);
  GameManager::Instance(world()).styles = static_cast<int>(style) + 1;  // the stickers ride on with the bicycle
  kit::ScaleTween(kPaintingStyles[style], {.x = 1, .y = 1, .time = 0.75f, .ease = Ease::InBack, .local = true});
  SetActive(stylebar, "stylebar", false);
  co_await Wait(1);
  co_await kit::CelebrateThenNext();
}

Task painting::Colour(int code) {
  // Stored before the first wait, so the code is in place long before the painter can be pressed.
  GameManager::Instance(world()).cycles = code;
  co_await Wait(0.5f);
  kit::ScaleTween("color_board", {.x = 0, .y = 0, .time = 0.75f, .ease = Ease::InBack, .local = true});
  co_await Wait(1);
  kit::ShowHint("ind_painter");
  SetActive(painter, "painter", true);
}

}  // namespace pw
