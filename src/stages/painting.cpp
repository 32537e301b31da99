#include "stages/painting.h"

#include <string>

#include "kit/ad_request.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "shell/chosen_parts.h"
#include "shell/game_manager.h"

namespace pw {

namespace {

using kit::Ease;

// The order in which `strt` enables the colour buttons.
constexpr std::string_view kButtonOrder[] = {"white", "purple", "green", "yellow", "skyblue", "blue", "brown"};

// Activates or deactivates the object a field refers to; an empty reference stops the step.
void SetActive(const ObjectRef& ref, std::string_view field, bool active) {
  SceneObject* o = ref.get();
  if (!o) throw ScriptStop("painting has no object in '" + std::string(field) + "'");
  o->SetActive(active);
}

}  // namespace

void painting::Start() {
  kit::RequestStageAd(kit::StageAd::Heron_Tern);
  SetActive(painter, "painter", false);
  SetActive(stylebar, "stylebar", false);
  ShowChosenParts(GameManager::Instance(world()));
  kit::ScaleTween("color_board", {.x = 1, .y = 1, .time = 0.75f, .ease = Ease::OutBack, .local = true});
  kit::Play("board_s");
  kit::Start(*this, "strt");
}

Task painting::strt() {
  co_await Wait(1);
  for (std::string_view b : kButtonOrder) kit::EnableButton(b, true);
}

Task painting::white() { return Colour(1); }
Task painting::brown() { return Colour(2); }
Task painting::yellow() { return Colour(3); }
Task painting::blue() { return Colour(4); }
Task painting::green() { return Colour(5); }
Task painting::purple() { return Colour(6); }
Task painting::skyblue() { return Colour(7); }

Task painting::Colour(int code) {
  GameManager::Instance(world()).cycles = code;
  co_await Wait(0.5f);
  kit::ScaleTween("color_board", {.x = 0, .y = 0, .time = 0.75f, .ease = Ease::InBack, .local = true});
  co_await Wait(1);
  kit::ShowHint("ind_painter");
  SetActive(painter, "painter", true);
}

void painting::gun() { kit::Start(*this, "gun_action"); }

Task painting::gun_action() {
  co_await Wait(0.1f);
  SetActive(painter, "painter", false);
  SetActive(stylebar, "stylebar", true);
  co_await Wait(0.1f);
}

void painting::s1() { Style(1); }
void painting::s2() { Style(2); }
void painting::s3() { Style(3); }
void painting::s4() { Style(4); }
void painting::s5() { Style(5); }
void painting::s6() { Style(6); }
void painting::s7() { Style(7); }

void painting::Style(int k) {
  GameManager::Instance(world()).styles = k;  // the stickers ride on with the bicycle
  kit::ScaleTween("s" + std::to_string(k), {.x = 1, .y = 1, .time = 0.75f, .ease = Ease::InBack, .local = true});
  SetActive(stylebar, "stylebar", false);
  kit::Start(*this, "end");
}

Task painting::end() {
  co_await Wait(1);
  celebrations();
  co_await Wait(2.5f);
  kit::LoadScene(11);
}

void painting::celebrations() { kit::Celebrate(); }

}  // namespace pw
