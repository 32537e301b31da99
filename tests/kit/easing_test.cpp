// The easing table: each curve against its formula at points on every branch, its ends, and the
// names that scene files write.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kit/easing.h"

namespace pw::kit {
namespace {

TEST(EasingTable, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (const EaseEntry& row : kEaseTable) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Apply(row.ease, 0), 0.0f);
    EXPECT_EQ(Apply(row.ease, 1), 1.0f);
    EXPECT_EQ(row.fn(0), 0.0f);
    EXPECT_EQ(row.fn(1), 1.0f);
  }
}

// Each curve's formula in double precision, with the game's own constants.
double Exact(Ease e, double p) {
  constexpr double kPiD = 3.14159265358979323846;
  const double k = curve::kBack, kio = curve::kBackInOut;
  switch (e) {
    case Ease::Linear:
      return p;
    case Ease::OutSine:
      return std::sin(p * kPiD / 2);
    case Ease::OutBounce:
      if (p < 1 / 2.75) return 7.5625 * p * p;
      if (p < 2 / 2.75) return 7.5625 * (p - 1.5 / 2.75) * (p - 1.5 / 2.75) + 0.75;
      if (p < 2.5 / 2.75) return 7.5625 * (p - 2.25 / 2.75) * (p - 2.25 / 2.75) + 0.9375;
      return 7.5625 * (p - 2.625 / 2.75) * (p - 2.625 / 2.75) + 0.984375;
    case Ease::InBack:
      return p * p * ((k + 1) * p - k);
    case Ease::OutBack:
      return (p - 1) * (p - 1) * ((k + 1) * (p - 1) + k) + 1;
    case Ease::InOutBack:
      if (p < 0.5) return 0.5 * (2 * p) * (2 * p) * ((kio + 1) * 2 * p - kio);
      return 0.5 * ((2 * p - 2) * (2 * p - 2) * ((kio + 1) * (2 * p - 2) + kio) + 2);
    case Ease::OutElastic:
      if (p == 0 || p == 1) return p;  // the spring is pinned to its ends
      return std::exp2(-10 * p) * std::sin((p - 0.075) * 2 * kPiD / 0.3) + 1;
  }
  return p;
}

// The spacing of floats at |x| (normal range).
double FloatUlp(double x) { return std::ldexp(1.0, std::max(std::ilogb(std::fabs(x)), -126) - 23); }

// Every curve against its exact formula over a dense sweep of [0, 1] (a million even steps and
// the twenty thousand floats next to each end): at most two units in the last place of float of
// the value, or, for curves made of terms near 1 (the bounce's arcs, the back curves' cubic, the
// spring around its end), of 1. The sine keeps the stricter bound down to its smallest values.
TEST(EasingTable, CurvesStayWithinTwoUnitsOfFloatOfTheirExactFormulaOverASweep) {
  struct Row {
    Ease ease;
    double scale;  // the error is measured in units of float at max(|f(p)|, scale)
  };
  constexpr Row kRows[] = {{Ease::Linear, 0},  {Ease::OutSine, 0},   {Ease::OutBounce, 1}, {Ease::InBack, 1},
                           {Ease::OutBack, 1}, {Ease::InOutBack, 1}, {Ease::OutElastic, 1}};
  static_assert(std::size(kRows) == kEaseCount, "a row for every curve");
  constexpr int kSteps = 1 << 20;
  constexpr int kEdge = 20000;
  for (const Row& row : kRows) {
    SCOPED_TRACE(EaseName(row.ease));
    double worst = 0;
    float worst_p = 0;
    auto check = [&](float p) {
      const double want = Exact(row.ease, p);
      const double got = Apply(row.ease, p);
      const double units = want == 0 && row.scale == 0 ? (got == 0 ? 0 : 1e9)
                                                       : std::fabs(got - want) / FloatUlp(std::max(std::fabs(want), row.scale));
      if (units > worst) {
        worst = units;
        worst_p = p;
      }
    };
    for (int k = 0; k <= kSteps; ++k) check(static_cast<float>(k) / kSteps);
    float low = 0, high = 1;
    for (int k = 0; k < kEdge; ++k) {
      check(low = std::nextafter(low, 1.0f));
      check(high = std::nextafter(high, 0.0f));
    }
    EXPECT_LE(worst, 2.0) << "worst at p = " << worst_p << " (" << Apply(row.ease, worst_p) << " against "
                          << Exact(row.ease, worst_p) << ")";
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
