// The simulated in-app review service: a request flow, then a launch with what it gave, each
// completing after the latency or with the service's error code.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "adnet/ad_options.h"
#include "adnet/review_service.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;

TEST(ReviewService, ARequestThenALaunchCompleteAfterALatencyEachOrWithTheErrorCode) {
  struct Row {
    const char* title;
    bool store;
    float failure;
    ReviewError request, launch;  // launch: only looked at after a good request
  };
  const Row rows[] = {
      {"a device with the store", true, 0, ReviewError::NoError, ReviewError::NoError},
      {"a device without the store", false, 0, ReviewError::StoreNotFound, ReviewError::NoError},
      {"a broken store", true, 1, ReviewError::ErrorRequestingFlow, ReviewError::NoError},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    testing::WorldFixture rig;
    AdNetworkOptions o;
    o.store = row.store;
    o.failure = row.failure;
    ConfigureAdNetworks(rig.world, o);
    auto& service = rig.world.GetSystem<SimReviewService>();
    auto manager = service.CreateManager();
    std::optional<ReviewError> requested, launched;
    ReviewInfo info;
    double requested_at = -1, launched_at = -1;
    manager->RequestReviewFlow([&](ReviewError e, ReviewInfo i) {
      requested = e, info = i, requested_at = rig.world.Time();
      if (e == ReviewError::NoError)
        manager->LaunchReviewFlow(i, [&](ReviewError l) { launched = l, launched_at = rig.world.Time(); });
    });
    rig.Until(0.5 - kStep);
    EXPECT_FALSE(requested.has_value());
    rig.Until(1.1);
    ASSERT_TRUE(requested.has_value());
    EXPECT_EQ(*requested, row.request);
    EXPECT_NEAR(requested_at, 0.5, 1.5 * kStep);
    if (row.request == ReviewError::NoError) {
      ASSERT_TRUE(launched.has_value());
      EXPECT_EQ(*launched, row.launch);
      EXPECT_NEAR(launched_at, 1.0, 1.5 * kStep);
      EXPECT_EQ(service.Launches(), 1);
    } else {
      EXPECT_FALSE(launched.has_value());
      EXPECT_EQ(service.Launches(), 0);
    }
  }
}

TEST(ReviewService, ALaunchWithInformationTheManagerNeverGaveFails) {
  testing::WorldFixture rig;
  auto& service = rig.world.GetSystem<SimReviewService>();
  auto manager = service.CreateManager();
  std::optional<ReviewError> launched;
  manager->LaunchReviewFlow(ReviewInfo{42}, [&](ReviewError e) { launched = e; });
  rig.Until(1);
  EXPECT_EQ(launched, ReviewError::ErrorLaunchingFlow);
  EXPECT_EQ(service.Launches(), 0);
}

TEST(ReviewService, APendingStepKeepsItsManagerAliveAfterTheAskerLetsGo) {
  testing::WorldFixture rig;
  auto& service = rig.world.GetSystem<SimReviewService>();
  auto manager = service.CreateManager();
  std::weak_ptr<ReviewManager> watch = manager;
  bool done = false;
  manager->RequestReviewFlow([&done](ReviewError, ReviewInfo) { done = true; });
  manager.reset();
  EXPECT_FALSE(watch.expired());
  rig.Until(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(watch.expired()) << "once the step completed nothing holds the manager";
  EXPECT_EQ(service.Pending(), 0u);
}

}  // namespace
}  // namespace pw
