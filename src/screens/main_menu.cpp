#include "screens/main_menu.h"

#include "kit/ad_request.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "platform/opener.h"
#include "shell/parental_gate.h"

namespace pw {

void main_menu::Start() {
  if (SceneObject* left_over = world().Find("cycle")) world().Destroy(*left_over);
  kit::Run(*this, Strt(), "Strt");
}

// Every tween is 1 s, in world space; only the one axis named moves.
Task main_menu::Strt() {
  co_await Wait(0.25f);
  kit::MoveTween("Cycle", {.x = -2.12f, .time = 1, .ease = kit::Ease::OutBack});
  kit::Play("cycle_s");
  co_await Wait(1);
  kit::MoveTween("play", {.x = 1.96f, .time = 1, .ease = kit::Ease::OutBack});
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

// The store page is a way out of the game: it opens only after the grown-ups' gate, and no
// full-screen ad stands between the parent and the page.
void main_menu::rate() {
  ParentalGate::Ask(*this, "store page", [this] { OpenLinkAfterGate(world(), StoreLink); });
}

}  // namespace pw
