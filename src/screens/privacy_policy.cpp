#include "screens/privacy_policy.h"

#include "adnet/video_ads.h"
#include "platform/opener.h"
#include "platform/scene_object.h"
#include "platform/settings.h"
#include "platform/world.h"
#include "shell/parent_settings.h"
#include "shell/parental_gate.h"

namespace pw {

namespace {
constexpr const char* kPolicyAgreed = kPolicyAgreedKey;
}

void PrivacyPolicy::Start() {
  if (world().settings().GetInt(kPolicyAgreed) == 1) OnClickContinueButton();
}

void PrivacyPolicy::OnClickContinueButton() {
  // A missing Game only logs a warning: consent is still sent and stored, and the panel still
  // closes.
  if (SceneObject* game = Game.get())
    game->SetActive(true);
  else
    world().Warn("PrivacyPolicy on '" + object().Name() + "' has no Game object to open");
  MetaData consent{"gdpr", {}};
  consent.Set("consent", "true");
  VideoNetwork(world()).SetMetaData(consent);
  world().settings().SetInt(kPolicyAgreed, 1);
  object().SetActive(false);
}

void PrivacyPolicy::OnClickAcceptButton() {
  ParentalGate::Ask(*this, "parents' notice", [this] { OnClickContinueButton(); });
}

void PrivacyPolicy::OnClickQuitButton() { world().Quit(0); }

void PrivacyPolicy::OnClickPrivayButton() {
  ParentalGate::Ask(*this, "privacy policy", [this] { OpenLinkAfterGate(world(), PrivacyPolicyLink); });
}

}  // namespace pw
