#include "screens/main_menu.h"

#include "kit/ad_request.h"
#include "kit/idle_rest.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/opener.h"
#include "shell/garage.h"
#include "shell/parental_gate.h"

namespace pw {

namespace {
constexpr float kGarageDoorX = 4.35f;  // where the garage stands once the intro has brought it in
}  // namespace

void main_menu::Start() {
  if (SceneObject* left_over = world().objects().Find("cycle")) world().Destroy(*left_over);
  kit::Run(*this, Strt(), "Strt");
  kit::IdleRest::On(object());  // left alone, the menu stops pulsing its play button
}

// Every tween is 1 s, in world space; only the one axis named moves.
Task main_menu::Strt() {
  co_await Wait(0.25f);
  kit::MoveTween("Cycle", {.x = -2.12f, .time = 1, .ease = kit::Ease::OutBack});
  kit::Play("cycle_s");
  co_await Wait(1);
  kit::MoveTween("play", {.x = 1.96f, .time = 1, .ease = kit::Ease::OutBack});
  kit::MoveTween("garage_door", {.x = kGarageDoorX, .time = 1, .ease = kit::Ease::OutBack});  // beside it
  kit::Play("play_s");
  co_await Wait(1);
  kit::MoveTween("rate", {.y = -2.0f, .time = 1, .ease = kit::Ease::OutBounce});
  co_await Wait(0.25f);
  kit::Play("rate_s");  // while the rate button is still bouncing
}

void main_menu::play() { kit::Run(*this, W8(), "W8"); }

Task main_menu::W8() {
  co_await Wait(1.2f);
  kit::LoadRoundStart();
}

void main_menu::garage() { kit::Run(*this, Door(), "Door"); }

// The door rolls up into the roof: it rises by half its height as it folds to nothing.
Task main_menu::Door() {
  kit::EnableButton("garage_door", false);
  kit::Play("door_s");
  kit::MoveTween("garage_shutter", {.y = 0.16f, .time = 0.6f, .ease = kit::Ease::OutSine, .local = true});
  kit::ScaleTween("garage_shutter", {.y = 0.05f, .time = 0.6f, .ease = kit::Ease::OutSine});
  co_await Wait(0.8f);
  kit::LoadScene(std::string_view(kGarageScene));
}

// The store page is a way out of the game: it opens only after the grown-ups' gate, and no
// full-screen ad stands between the parent and the page.
void main_menu::rate() {
  ParentalGate::Ask(*this, "store page", [this] { OpenLinkAfterGate(world(), StoreLink); });
}

}  // namespace pw
