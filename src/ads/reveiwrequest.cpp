#include "ads/reveiwrequest.h"

#include "adnet/review_service.h"
#include "platform/world.h"
#include "shell/parental_gate.h"

namespace pw {

void Reveiwrequest::RequestReview() {
  ParentalGate::Ask(*this, "store rating", [this] { AskStore(); });
}

void Reveiwrequest::AskStore() {
  world().Info("requesting");
  std::shared_ptr<ReviewManager> manager = ReviewStore(world()).CreateManager();
  manager->RequestReviewFlow([manager](ReviewError error, ReviewInfo info) {
    if (error != ReviewError::NoError) return;  // no store, or the request broke: nothing more
    manager->LaunchReviewFlow(info, [](ReviewError) {});  // the outcome is not looked at
  });
}

}  // namespace pw
