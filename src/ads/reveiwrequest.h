#pragma once
// Asks the app store for its in-app review prompt: once when its object starts, and at each call
// of RequestReview (a button may call it). A failed request ends silently.

#include "platform/component.h"

namespace pw {

class Reveiwrequest : public Component {
 public:
  PW_COMPONENT(Reveiwrequest)
  static void Bind(ClassBuilder<Reveiwrequest>& c) { c.Handler("RequestReview", &Reveiwrequest::RequestReview); }

  void Start() override { RequestReview(); }
  // Requests a review flow and, if that succeeds, launches it. The completion holds the review
  // manager, not this component, so it may come after the scene is gone.
  void RequestReview();
};

}  // namespace pw
