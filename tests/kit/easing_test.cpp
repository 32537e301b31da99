// The easing table: each curve against its formula at points on every branch, its ends, and the
// names that scene files write.

#include <gtest/gtest.h>

#include "kit/easing.h"

namespace pw::kit {
namespace {

TEST(EasingTable, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const EaseEntry& row : kEaseTable) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(Apply(row.ease, 0), 0, 1e-6f);
    EXPECT_NEAR(Apply(row.ease, 1), 1, 1e-6f);
  }
}

// Values of the formulas worked out in double precision; the points reach every branch of the
// bounce (below 1/2.75, 2/2.75, 2.5/2.75 and above) and both halves of in-out-back.
struct Sample {
  Ease ease;
  float p;
  float want;
};

constexpr Sample kSamples[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::OutSine, 0.25f, 0.3826834f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::OutBounce, 0.25f, 0.4726562f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.8f, 0.94f},
    {Ease::OutBounce, 0.95f, 0.9845312f},
    {Ease::InBack, 0.3f, -0.0801995f},  // dips below the start first
    {Ease::InBack, 0.8f, 0.2941978f},
    {Ease::OutBack, 0.1f, 0.408828f},
    {Ease::OutBack, 0.6f, 1.0993517f},  // overshoots past the end
    {Ease::OutBack, 0.95f, 1.0039163f},
    {Ease::InOutBack, 0.1f, -0.0375186f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InOutBack, 0.8f, 1.0925557f},
    {Ease::OutElastic, 0.1f, 1.25f},
    {Ease::OutElastic, 0.3f, 0.875f},
    {Ease::OutElastic, 0.6f, 0.984375f},
};

TEST(EasingTable, CurvesFollowTheirFormulas) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(::testing::Message() << EaseName(s.ease) << " at p = " << s.p);
    EXPECT_NEAR(Apply(s.ease, s.p), s.want, 2e-6f);
  }
}

TEST(EasingTable, BounceIsContinuousWhereItsArcsMeet) {
  for (float q : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f}) {
    SCOPED_TRACE(q);
    EXPECT_NEAR(Apply(Ease::OutBounce, q - 1e-4f), Apply(Ease::OutBounce, q + 1e-4f), 2e-3f);
  }
}

TEST(EasingNames, EveryCurveIsFoundByTheNameSceneFilesWrite) {
  const std::pair<std::string_view, Ease> names[] = {
      {"linear", Ease::Linear},           {"easeOutSine", Ease::OutSine},     {"easeOutBounce", Ease::OutBounce},
      {"easeInBack", Ease::InBack},       {"easeOutBack", Ease::OutBack},     {"easeInOutBack", Ease::InOutBack},
      {"easeOutElastic", Ease::OutElastic},
  };
  for (auto [name, ease] : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(EaseByName(name), ease);
    EXPECT_EQ(EaseName(ease), name);
  }
}

TEST(EasingNames, UnknownOrMiscasedNamesFindNothing) {
  for (std::string_view name : {"", "EaseOutBack", "easeoutback", "easeInOutSine", "linear "}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(EaseByName(name).has_value());
  }
}

}  // namespace
}  // namespace pw::kit
