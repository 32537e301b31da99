#pragma once
// The consent panel, for the parent: it keeps the rest of its screen (`Game`) inactive until
// consent has been given once. The answer is kept in the settings store as "PolicyAgreed" = 1, so
// from then on, in this and every later launch, the panel steps aside in its first frame.
//
// The panel speaks to the grown-up; the child sees a picture that says "ask a grown-up". Its
// buttons call its handlers: Accept (OnClickAcceptButton, which asks the grown-ups' gate first and
// accepts only after a pass), Quit (OnClickQuitButton) and Privacy policy (OnClickPrivayButton).
// A tap of a child on Accept brings up the gate's question, never the game. Only the video
// network is told of the consent; the display network gets nothing from the game. The privacy
// page is a way out of the game, so it opens only through the gate too (shell/parental_gate.h).

#include <string>

#include "platform/component.h"

namespace pw {

class PrivacyPolicy : public Component {
 public:
  PW_COMPONENT(PrivacyPolicy)
  static void Bind(ClassBuilder<PrivacyPolicy>& c) {
    c.Field("Game", &PrivacyPolicy::Game)
        .Field("PrivacyPolicyLink", &PrivacyPolicy::PrivacyPolicyLink)
        .Handler("OnClickContinueButton", &PrivacyPolicy::OnClickContinueButton)
        .Handler("OnClickAcceptButton", &PrivacyPolicy::OnClickAcceptButton)
        .Forward()
        .Handler("OnClickQuitButton", &PrivacyPolicy::OnClickQuitButton)
        .Leaves()
        .Handler("OnClickPrivayButton", &PrivacyPolicy::OnClickPrivayButton)
        .Leaves();
  }

  // Consent already stored: accept at once, so a returning player never sees the panel.
  void Start() override;
  // Opens the game, tells the video network, stores the consent, and closes the panel.
  void OnClickContinueButton();
  // The Accept button: asks the grown-ups' gate; after a pass, OnClickContinueButton. A wrong key
  // or the X leaves the panel up and stores nothing.
  void OnClickAcceptButton();
  // Leaves the game; nothing is stored, so the next launch asks again.
  void OnClickQuitButton();
  // Asks the grown-ups' gate; after a pass, opens the privacy-policy document in the browser. The
  // panel stays up either way.
  void OnClickPrivayButton();

  ObjectRef Game;  // the rest of the screen, inactive in the scene until consent
  // The privacy-policy document, set per build in the scene.
  std::string PrivacyPolicyLink = "https://pedalworks.example/privacy";
};

}  // namespace pw
