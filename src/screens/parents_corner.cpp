#include "screens/parents_corner.h"

#include "ads/reveiwrequest.h"
#include "kit/verbs.h"
#include "platform/scene_object.h"
#include "platform/tap_button.h"
#include "platform/world.h"
#include "shell/garage.h"
#include "shell/language.h"
#include "shell/parent_settings.h"
#include "shell/parental_gate.h"
#include "shell/play_clock.h"

namespace pw {

namespace {

void SetWords(World& world, const char* object, std::string key) {
  SceneObject* o = world.objects().Find(object);
  if (auto* text = o ? o->Get<LocalText>() : nullptr) text->SetKey(std::move(key));
}

}  // namespace

void parents_corner::Show() {
  World& w = world();
  SetWords(w, "music", MusicOn(w) ? "corner_music_on" : "corner_music_off");
  SetWords(w, "sounds", SoundsOn(w) ? "corner_sounds_on" : "corner_sounds_off");
  SetWords(w, "limit", "corner_limit_" + std::to_string(PlayLimitMinutes(w)));
  const bool empty = GarageBicycles(w).empty();
  if (empty) asked_ = false;
  SetWords(w, "garage", empty ? "corner_garage_empty" : asked_ ? "corner_garage_sure" : "corner_garage_clear");
  if (SceneObject* o = w.objects().Find("garage"))
    if (auto* button = o->Get<TapButton>()) button->enabled = !empty;
}

void parents_corner::Update() {
  if (asked_ && world().Time() >= asked_at_ + kSureSeconds) {
    asked_ = false;
    Show();
  }
}

void parents_corner::clear_garage() {
  if (!asked_) {
    asked_ = true;
    asked_at_ = world().Time();
  } else {
    ClearGarage(world());
    asked_ = false;
    world().Info("garage: cleared in the parents' corner");
  }
  Show();
}

void parents_corner::music() {
  SetMusic(world(), !MusicOn(world()));
  Show();
}

void parents_corner::sounds() {
  SetSounds(world(), !SoundsOn(world()));
  Show();
}

void parents_corner::limit() {
  SetPlayLimitMinutes(world(), NextPlayLimit(PlayLimitMinutes(world())));
  world().Info("play limit: " + std::to_string(PlayLimitMinutes(world())) + " min");
  Show();
}

void parents_corner::language() {
  const std::string_view now = CurrentLanguage(world());
  size_t k = 0;
  while (k < kLanguages.size() && kLanguages[k] != now) ++k;
  ChooseLanguage(world(), kLanguages[(k + 1) % kLanguages.size()]);
  world().Info("language: " + std::string(CurrentLanguage(world())));
}

void parents_corner::privacy() { OpenLinkAfterGate(world(), PrivacyPolicyLink); }

void parents_corner::rate() {
  SceneObject* review = world().objects().Find("review");
  if (auto* request = review ? review->Get<Reveiwrequest>() : nullptr)
    request->AskStore();
  else
    world().Warn("parents_corner: no review object to ask the store with");
}

void parents_corner::more_games() { OpenLinkAfterGate(world(), MoreGamesLink); }

void parents_corner::back() { kit::LoadHome(); }

void ParentsButton::parents() {
  ParentalGate::Ask(*this, "parents' corner", [this] { world().scenes().LoadScene(std::string_view(kCornerScene)); });
}

}  // namespace pw
