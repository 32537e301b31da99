#pragma once
// The app store's in-app review service: ask for a review flow, then launch it with the review
// information the request gave. Both steps are asynchronous; their completions come on the main
// thread at the start of a frame.
//
// A pending step keeps its manager alive until it completes, whoever else lets go of it: the
// component that asked may be gone with its scene by then. A completion handler should touch only
// what it holds itself (the manager it captured), never a scene object.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "adnet/ad_options.h"
#include "platform/world.h"

namespace pw {

enum class ReviewError { NoError, ErrorRequestingFlow, ErrorLaunchingFlow, StoreNotFound };

// What a successful request hands back for the launch.
struct ReviewInfo {
  uint64_t token = 0;
};

class ReviewManager {
 public:
  virtual ~ReviewManager() = default;
  virtual void RequestReviewFlow(std::function<void(ReviewError, ReviewInfo)> done) = 0;
  // The outcome says only that the flow ran or broke, never whether a review was written.
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewError)> done) = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::shared_ptr<ReviewManager> CreateManager() = 0;
};

// The review service of the world: its simulated one, made on first use.
ReviewService& ReviewStore(World& world);

// The simulated service. Each step completes after the options' latency: without a store with
// StoreNotFound; else with the failure share an error (ErrorRequestingFlow or ErrorLaunchingFlow);
// a launch with information this manager never gave fails. Trace lines go to the listeners'
// OnAd("review", ...).
class SimReviewService : public ReviewService, public System {
 public:
  explicit SimReviewService(World& world) : world_(world), queue_(world) {}

  void SetOptions(const AdNetworkOptions& options) { options_ = options; }
  const AdNetworkOptions& Options() const { return options_; }

  std::shared_ptr<ReviewManager> CreateManager() override;
  void Input() override { queue_.Deliver(); }

  // Steps asked for and not yet completed (each holds its manager).
  size_t Pending() const { return queue_.Pending(); }
  int Launches() const { return launches_; }

 private:
  class Manager;
  void Trace(const std::string& what);

  World& world_;
  AdEventQueue queue_;
  AdNetworkOptions options_;
  uint64_t next_token_ = 1;
  int launches_ = 0;
};

}  // namespace pw
