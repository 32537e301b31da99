#include "adnet/review_service.h"

#include <algorithm>
#include <vector>

namespace pw {

class SimReviewService::Manager final : public ReviewManager, public std::enable_shared_from_this<Manager> {
 public:
  explicit Manager(SimReviewService& service) : service_(service) {}

  void RequestReviewFlow(std::function<void(ReviewError, ReviewInfo)> done) override {
    service_.Trace("request");
    service_.queue_.After(service_.options_.latency, [self = shared_from_this(), done = std::move(done)] {
      SimReviewService& s = self->service_;
      ReviewInfo info;
      ReviewError error = ReviewError::NoError;
      if (!s.options_.store)
        error = ReviewError::StoreNotFound;
      else if (RollChance(s.world_, s.options_.failure))
        error = ReviewError::ErrorRequestingFlow;
      else
        self->issued_.push_back(info.token = s.next_token_++);
      s.Trace(error == ReviewError::NoError ? "request done" : std::string("request failed: ") + Name(error));
      if (done) done(error, info);
    });
  }

  void LaunchReviewFlow(const ReviewInfo& info, std::function<void(ReviewError)> done) override {
    service_.Trace("launch");
    service_.queue_.After(service_.options_.latency, [self = shared_from_this(), info, done = std::move(done)] {
      SimReviewService& s = self->service_;
      ReviewError error = ReviewError::NoError;
      auto it = std::find(self->issued_.begin(), self->issued_.end(), info.token);
      if (!s.options_.store)
        error = ReviewError::StoreNotFound;
      else if (it == self->issued_.end() || RollChance(s.world_, s.options_.failure))
        error = ReviewError::ErrorLaunchingFlow;
      else
        self->issued_.erase(it);  // the information serves one launch
      if (error == ReviewError::NoError) ++s.launches_;
      s.Trace(error == ReviewError::NoError ? "launch done" : std::string("launch failed: ") + Name(error));
      if (done) done(error);
    });
  }

 private:
  static const char* Name(ReviewError e) {
    switch (e) {
      case ReviewError::NoError: return "no error";
      case ReviewError::ErrorRequestingFlow: return "error requesting the flow";
      case ReviewError::ErrorLaunchingFlow: return "error launching the flow";
      case ReviewError::StoreNotFound: return "no store found";
    }
    return "";
  }

  SimReviewService& service_;
  std::vector<uint64_t> issued_;
};

std::shared_ptr<ReviewManager> SimReviewService::CreateManager() { return std::make_shared<Manager>(*this); }

ReviewService& ReviewStore(World& world) { return world.GetSystem<SimReviewService>(); }

void SimReviewService::Trace(const std::string& what) {
  world_.Emit([&](WorldListener& l) { l.OnAd("review", what); });
}

}  // namespace pw
