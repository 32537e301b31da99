#pragma once
// Asks the app store for its in-app review prompt at each call of RequestReview (a button calls
// it). The prompt leaves the game for the store's own sheet, so each ask goes through the
// grown-ups' gate first; a dismissed or failed gate asks nothing. It asks nothing by itself when
// its scene starts: a gate that pops up unasked would stand between the child and the end screen's
// buttons. A failed request ends silently.

#include "platform/component.h"

namespace pw {

class Reveiwrequest : public Component {
 public:
  PW_COMPONENT(Reveiwrequest)
  static void Bind(ClassBuilder<Reveiwrequest>& c) {
    c.Handler("RequestReview", &Reveiwrequest::RequestReview)
        .Leaves()
        .Handler("AskStore", &Reveiwrequest::AskStore)
        .Leaves();
  }

  // Asks the gate; after a pass, requests a review flow and, if that succeeds, launches it.
  void RequestReview();
  // The request itself, for a button that stands behind the gate already (the parents' corner).
  // The completion holds the review manager, not this component, so it may come after the scene
  // is gone.
  void AskStore();
};

}  // namespace pw
