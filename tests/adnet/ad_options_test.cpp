// The --ads option: what each key sets, what is refused (and that a refusal changes nothing), and
// the timed queue every simulated network answers through.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "adnet/ad_options.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

struct Good {
  const char* text;
  AdNetworkOptions want;
};

AdNetworkOptions With(void (*change)(AdNetworkOptions&)) {
  AdNetworkOptions o;
  change(o);
  return o;
}

TEST(AdOptions, EachKeySetsItsOwnValueAndNothingElse) {
  const Good rows[] = {
      {"", AdNetworkOptions{}},
      {"fill=0.5,latency=2,failure=0.1,video=off", With([](AdNetworkOptions& o) {
         o.fill = 0.5f;
         o.latency = 2;
         o.failure = 0.1f;
         o.video_ready = false;
       })},
      {"fill=0", With([](AdNetworkOptions& o) { o.fill = 0; })},
      {"failure=1", With([](AdNetworkOptions& o) { o.failure = 1; })},
      {"latency=0", With([](AdNetworkOptions& o) { o.latency = 0; })},
      {"latency=never", With([](AdNetworkOptions& o) { o.latency = kNever; })},
      {"video=on,store=off", With([](AdNetworkOptions& o) { o.store = false; })},
      {"video_seconds=2.5", With([](AdNetworkOptions& o) { o.video_seconds = 2.5f; })},
      {"cap=30", With([](AdNetworkOptions& o) { o.cap = 30; })},
      {"cap=off", With([](AdNetworkOptions& o) { o.cap = 0; })},
      {"cap=315360000", With([](AdNetworkOptions& o) { o.cap = 315360000; })},  // ten years, the longest
      {"first=off", With([](AdNetworkOptions& o) { o.first_after_stage = false; })},
      {"first=stage", With([](AdNetworkOptions&) {})},
  };
  for (const Good& row : rows) {
    SCOPED_TRACE(row.text);
    AdNetworkOptions got;
    ASSERT_EQ(ParseAdOptions(row.text, got), std::nullopt);
    EXPECT_EQ(got.fill, row.want.fill);
    EXPECT_EQ(got.latency, row.want.latency);
    EXPECT_EQ(got.failure, row.want.failure);
    EXPECT_EQ(got.video_ready, row.want.video_ready);
    EXPECT_EQ(got.video_seconds, row.want.video_seconds);
    EXPECT_EQ(got.cap, row.want.cap);
    EXPECT_EQ(got.store, row.want.store);
    EXPECT_EQ(got.first_after_stage, row.want.first_after_stage);
  }
}

TEST(AdOptions, TheGamesPacingComesFromTheSameOptionAndBothOffMeansNone) {
  struct Row {
    const char* text;
    AdPacingRules want;
  };
  const Row rows[] = {
      {"", {180, true, true}},
      {"cap=60", {60, true, true}},
      {"first=off", {180, false, true}},
      {"cap=off,first=stage", {0, true, true}},
      {"first=off,cap=off", {0, false, false}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    World world;
    AdNetworkOptions o;
    ASSERT_EQ(ParseAdOptions(row.text, o), std::nullopt);
    ConfigureAdNetworks(world, o);
    EXPECT_EQ(AdPacing(world).cap, row.want.cap);
    EXPECT_EQ(AdPacing(world).first_after_stage, row.want.first_after_stage);
    EXPECT_EQ(AdPacing(world).at_scene_change, row.want.at_scene_change);
  }
}

TEST(AdOptions, BadTextIsRefusedWithTheKeyNamedAndChangesNothing) {
  struct Bad {
    const char* text;
    const char* names;  // a part the message must hold
  };
  const Bad rows[] = {
      {"fill", "not key=value"},
      {"fill=", "fill must be a number from 0 to 1"},
      {"fill=1.5", "fill must be a number from 0 to 1"},
      {"fill=-0.1", "fill must be a number from 0 to 1"},
      {"fill=half", "fill must be a number from 0 to 1"},
      {"fill=0.5x", "fill must be a number from 0 to 1"},
      {"failure=nan", "failure must be a number from 0 to 1"},
      {"latency=-1", "latency must be seconds"},
      {"latency=soon", "latency must be seconds"},
      {"video=maybe", "video must be on or off"},
      {"store=", "store must be on or off"},
      {"video_seconds=0", "video_seconds must be a number above 0"},
      {"cap=-5", "cap must be seconds (0 or more) or off"},
      {"cap=soon", "cap must be seconds (0 or more) or off"},
      {"first=later", "first must be stage or off"},
      {"first=", "first must be stage or off"},
      {"speed=2", "unknown key 'speed'"},
      {"fill=0.5,", "not key=value"},
      {"fill=0.5,,latency=1", "not key=value"},
      // A key twice leaves the reader guessing which counts.
      {"fill=0.2,fill=0.7", "fill is given twice"},
      {"cap=off,video=on,cap=30", "cap is given twice"},
      // Plain decimals only, and within what the value's type holds once made a float.
      {"fill=0x1", "fill must be a number from 0 to 1"},
      {"fill= 0.5", "fill must be a number from 0 to 1"},
      {"latency=+1", "latency must be seconds"},
      {"latency=1e39", "latency must be seconds"},
      {"cap=2147483648", "cap must be seconds (0 or more) or off, at most ten years"},
      {"cap=1e300", "cap must be seconds"},
      {"cap=inf", "cap must be seconds"},
      {"video_seconds=nan", "video_seconds must be a number above 0"},
  };
  for (const Bad& row : rows) {
    SCOPED_TRACE(row.text);
    AdNetworkOptions got;
    got.latency = 7;  // a refusal leaves every value as it was, also those before the bad pair
    auto error = ParseAdOptions(row.text, got);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find(row.names), std::string::npos) << *error;
    EXPECT_EQ(error->rfind("--ads: ", 0), 0u) << *error;
    EXPECT_EQ(got.latency, 7);
    EXPECT_EQ(got.fill, 1);
  }
}

class AdEventQueueTest : public ::testing::Test, public testing::WorldFixture {};

TEST_F(AdEventQueueTest, AnswersComeInDueOrderInALaterFrameAndNeverWhenInfinite) {
  AdEventQueue queue(world);
  std::vector<std::string> heard;
  struct Pump : System {
    explicit Pump(World&) {}
    AdEventQueue* queue = nullptr;
    void Input() override {
      if (queue) queue->Deliver();
    }
  };
  world.GetSystem<Pump>().queue = &queue;
  queue.After(0.5f, [&] { heard.push_back("late"); });
  queue.After(0.2f, [&] { heard.push_back("early"); });
  queue.After(0.2f, [&] { heard.push_back("early, second"); });
  queue.After(0, [&] {
    heard.push_back("now");
    queue.After(0, [&] { heard.push_back("queued while delivering"); });
  });
  queue.After(kNever, [&] { heard.push_back("never"); });
  EXPECT_TRUE(heard.empty()) << "nothing runs inside the call that asked";
  Frames(1);
  EXPECT_EQ(heard, std::vector<std::string>({"now"}));
  Frames(1);
  EXPECT_EQ(heard.back(), "queued while delivering");
  Until(0.18);
  EXPECT_EQ(heard.size(), 2u);
  Until(0.21);
  EXPECT_EQ(heard, std::vector<std::string>({"now", "queued while delivering", "early", "early, second"}));
  Until(100);
  EXPECT_EQ(heard.back(), "late");
  EXPECT_EQ(queue.Pending(), 0u) << "an answer that never comes is not kept";
}

TEST_F(AdEventQueueTest, CertainChancesDrawNoRandomNumbers) {
  // A healthy network (fill 1, failure 0) must not shift the game's own random sequence.
  World other;
  other.random().Seed(5);
  world.random().Seed(5);
  for (int k = 0; k < 10; ++k) {
    EXPECT_TRUE(RollChance(world, 1));
    EXPECT_FALSE(RollChance(world, 0));
  }
  EXPECT_EQ(world.random().Range(0, 1000000), other.random().Range(0, 1000000));
}

}  // namespace
}  // namespace pw
