#include "stages/assembly.h"

#include "effects/arrow_effect.h"
#include "effects/button_effect.h"
#include "effects/left_arrow_effect.h"
#include "kit/ad_request.h"
#include "kit/tween.h"
#include "kit/verbs.h"
#include "shell/game_manager.h"

namespace pw {

namespace {

using kit::Ease;
using namespace assembly_chain;

// Local x of the tyre and bottle bars: in view at the right edge, and out of view.
constexpr float kBarInX = 4.01f, kBarOutX = 6.0f;

// A part, button or tyre pops into place: its scale springs from nothing to 1 (z unchanged).
void PopIn(std::string_view name, float seconds) {
  kit::ScaleTween(name, {.x = 1, .y = 1, .time = seconds, .ease = Ease::OutBack});
}

void SlideBar(std::string_view bar, float x, float delay, Ease ease) {
  kit::MoveTween(bar, {.x = x, .time = 0.75f, .delay = delay, .ease = ease, .local = true});
}

// A tap button stops taking taps and its effect stands still where it is.
void Retire(std::string_view button) {
  kit::EnableButton(button, false);
  kit::PauseTweens(button);
}

}  // namespace

void assembly::Start() {
  kit::RequestStageAd(kit::StageAd::CallHeron);
  GameManager::Instance(world()).tyres = 0;
  kit::Run(*this, script(), "script");
}

Task assembly::script() {
  co_await strt();
  for (const PartStep& step : kParts) {
    co_await kit::On(step.button);
    Part(step);
    if (step.mark != Mark::NextButton) continue;
    co_await kit::On("next_btn");
    Retire("next_btn");
    co_await next_btn_action();
  }
  // The last part button brings the tyre bar in; its buttons take taps as soon as it shows.
  co_await kit::On("btn13");
  Retire("btn13");
  co_await Wait(0.5f);
  // Every part is fitted: the parts bar goes down out of view, so that the tyre and bottle
  // columns have the screen's whole height.
  kit::MoveTween("lower_bar", {.x = 0, .y = -6, .time = 0.75f, .ease = Ease::InBack, .local = true});
  SlideBar("tyr_bar", kBarInX, 0, Ease::OutBack);
  Tyre(kTyres[co_await kit::On(kTyreHandlers)]);
  Bottle(kBottles[co_await kit::On(kBottleHandlers)]);
  co_await Wait(1);
  co_await kit::CelebrateThenNext();
}

Task assembly::strt() {
  co_await Wait(0.1f);
  kit::MoveTween("lower_bar", {.x = 0, .y = -2.5f, .time = 0.75f, .ease = Ease::OutBack, .local = true});
  co_await Wait(1);
  kit::EnableButton("btn1", true);
  kit::AddComponent<ButtonEffect>("btn1");
}

void assembly::Part(const PartStep& step) {
  Retire(step.button);
  PopIn(step.part, 0.75f);
  kit::EnableButton(step.next, true);
  switch (step.mark) {
    case Mark::Wobble:
      kit::AddComponent<ButtonEffect>(step.next);
      break;
    case Mark::Breathe:
      kit::AddComponent<ArrowEffect>(step.next);
      break;
    case Mark::NextButton:
      // The next button wobbles, breathes and bobs at once, and stops looking dimmed.
      kit::AddComponent<ButtonEffect>(step.next);
      kit::AddComponent<ArrowEffect>(step.next);
      kit::AddComponent<LeftArrowEffect>(step.next);
      kit::SetColor(step.next, {1, 1, 1, 1});
      break;
  }
}

Task assembly::next_btn_action() {
  co_await Wait(0.5f);
  kit::SetLocalScale("next_btn", {0, 0, 0});
  co_await Wait(0.1f);
  for (std::string_view b : kFirstSet) kit::SetLocalScale(b, {0, 0, 0});
  co_await Wait(0.1f);
  // The second set pops in one by one, 0.6 s apart; the parts already built stay.
  for (size_t k = 0; k < kSecondSet.size(); ++k) {
    PopIn(kSecondSet[k], 0.6f);
    co_await Wait(k + 1 < kSecondSet.size() ? 0.6f : 1.0f);
  }
  kit::EnableButton("btn9", true);
  kit::AddComponent<ButtonEffect>("btn9");
}

void assembly::Tyre(const Choice& choice) {
  tyre_chosen_ = true;
  for (std::string_view t : choice.shows) PopIn(t, 0.75f);
  SlideBar("tyr_bar", kBarOutX, 0.4f, Ease::InBack);
  SlideBar("bottle_bar", kBarInX, 1.3f, Ease::OutBack);
  GameManager::Instance(world()).tyres = choice.value;
  for (const Choice& other : kTyres) kit::EnableButton(other.handler, false);
}

void assembly::Bottle(const Choice& choice) {
  bottle_chosen_ = true;
  PopIn(choice.shows[0], 0.75f);
  SlideBar("bottle_bar", kBarOutX, 0.5f, Ease::InBack);
  GameManager::Instance(world()).bottles = choice.value;
  for (const Choice& other : kBottles) kit::EnableButton(other.handler, false);
}

}  // namespace pw
