// Reveiwrequest asks the store for its review prompt from a button, behind the grown-ups' gate; a
// failure is silent, and the answer may come after the component's scene is gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adnet/ad_options.h"
#include "adnet/review_service.h"
#include "ads/reveiwrequest.h"
#include "platform/scene_object.h"
#include "support/gate.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

// Drives the review component through its button handler against the simulated store, with one
// fresh world per rig. The rig listens on the world's ad events, keeps the "review" lines in
// order, and takes its listener off in the destructor because the trace member is destroyed before
// the base's world. Each test calls the handler, passes the gate, lets simulated time run, and
// then compares these lines, the service's counters and the log.
struct ReviewRig : testing::WorldFixture {
  explicit ReviewRig(AdNetworkOptions o = {}) {
    world.AddListener(&trace);
    ConfigureAdNetworks(world, o);
  }
  ~ReviewRig() { world.RemoveListener(&trace); }
  struct Lines : WorldListener {
    std::vector<std::string> lines;
    void OnAd(std::string_view n, std::string_view w) override {
      if (n == "review") lines.push_back(std::string(w));
    }
  } trace;
  SimReviewService& service() { return world.GetSystem<SimReviewService>(); }
};

TEST(ReviewRequest, APassedGateRequestsAFlowAndLaunchesItUnlessTheRequestFails) {
  struct Row {
    const char* title;
    bool store;
    float failure;
    std::vector<std::string> want;
  };
  // The wanted lines are the whole exchange in order, so a launch after a failed request, or a
  // second request, breaks the match.
  const Row rows[] = {
      {"a device with the store", true, 0, {"request", "request done", "launch", "launch done"}},
      {"a device without the store", false, 0, {"request", "request failed: no store found"}},
      {"a store that fails", true, 1, {"request", "request failed: error requesting the flow"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    AdNetworkOptions o;
    o.store = row.store;
    o.failure = row.failure;
    ReviewRig rig(o);
    SceneObject& screen = rig.world.CreateObject("rate_screen");
    auto& review = screen.Add<Reveiwrequest>();
    rig.Frames(1);
    EXPECT_EQ(rig.service().Pending(), 0u) << "nothing is asked when the scene starts";
    review.CallHandler("RequestReview");  // the button
    rig.Frames(1);
    EXPECT_TRUE(rig.trace.lines.empty()) << "nothing before the gate is passed";
    testing::PassGate(rig.world);
    EXPECT_TRUE(rig.recorder.Logged("requesting"));
    // The answers come over simulated time, so the world runs on for 3 s; nothing may still be
    // pending after that.
    rig.Until(rig.world.Time() + 3);
    EXPECT_EQ(rig.trace.lines, row.want);
    EXPECT_EQ(rig.recorder.logs.back(), "requesting") << "a failed request writes nothing more";
    EXPECT_TRUE(screen.ActiveInHierarchy());
    EXPECT_EQ(rig.service().Pending(), 0u);
  }
}

TEST(ReviewRequest, EachCallMakesANewRequestAndItsAnswerOutlivesTheScene) {
  ReviewRig rig;
  SceneObject& screen = rig.world.CreateObject("rate_screen");
  auto& review = screen.Add<Reveiwrequest>();
  rig.Frames(1);
  // The gate is passed once per press, because a pass covers one request.
  for (int k = 0; k < 2; ++k) {
    review.CallHandler("RequestReview");  // the button, twice
    rig.Frames(1);
    testing::PassGate(rig.world);
  }
  // The frame after this lets the removal happen before the wait; review must not be used from
  // here on, and both launches must still be counted.
  rig.world.Destroy(screen);  // the scene goes before the store answers
  rig.Frames(1);
  rig.Until(rig.world.Time() + 3);
  EXPECT_EQ(rig.service().Launches(), 2);
  int requests = 0;
  for (auto& l : rig.recorder.logs) requests += l == "requesting";
  EXPECT_EQ(requests, 2);
}

}  // namespace
}  // namespace pw
