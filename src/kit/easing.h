#pragma once
// The seven easing curves of the game's tweens. An easing only remaps time: it takes the progress
// p of a tween (0 at its beginning, 1 at its end) and gives the fraction f(p) of the way from the
// start value to the end value. It knows nothing of what is being animated. The back and elastic
// curves leave [0, 1] on purpose (they overshoot and settle).
//
// One table below feeds the enum, the lookup by the names that scene files and scripts write, and
// the easing tests; a curve is added in one place.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <optional>
#include <string_view>

#include "platform/math.h"

namespace pw::kit {

enum class Ease : uint8_t { Linear, OutSine, OutBounce, InBack, OutBack, InOutBack, OutElastic };

namespace curve {

// The overshoot of the back curves: about 10% past the end (or before the start).
inline constexpr float kBack = 1.70158f;
inline constexpr float kBackInOut = kBack * 1.525f;

inline float Linear(float p) { return p; }

// The sine and cosine the curves need, as polynomials inlined into the tween loops (a call into
// the maths library per tween was a third of a frame of mixed curves). Within a unit of the last
// place of float of the exact values; the sweep test in easing_test.cpp holds them to it.
namespace detail {

// sin x and cos x for |x| <= pi/4 (least-squares fits on that range, well inside float).
inline float SinNear0(float x) {
  const float z = x * x;
  return x + x * z * (-0.1666666666f + z * (0.008333331875f + z * (-0.0001984008674f + z * 2.72499258e-6f)));
}
inline float CosNear0(float x) {
  const float z = x * x;
  return 1 + z * (-0.4999999997f + z * (0.04166665064f + z * (-0.001388758916f + z * 2.446378829e-5f)));
}

// Rounds to the nearest whole number, ties to even, for |x| < 2^22, without a library call.
inline float RoundNear(float x) {
  constexpr float kShift = 12582912.0f;  // 1.5 x 2^23: adding it leaves no fraction bits
  return (x + kShift) - kShift;
}

// sin x for |x| up to a few turns (the elastic curve's angle stays below 20): the angle is taken
// back to within an eighth of a turn of a multiple of a quarter turn, whose sine or cosine is the
// answer up to its sign. Quarter turn in two parts: n x the first is exact for n below 2^7.
inline float Sin(float x) {
  constexpr float kQuarter1 = 1.5703125f;                  // 201/128
  constexpr float kQuarter2 = 4.83826794896619231e-4f;  // pi/2 - 201/128
  const float n = RoundNear(x * 0.636619772f);          // x / (pi/2)
  const float r = (x - n * kQuarter1) - n * kQuarter2;
  const int q = static_cast<int>(n);
  const float s = (q & 1) ? CosNear0(r) : SinNear0(r);
  return (q & 2) ? -s : s;
}

// 2^y for y in [-126, 0]: 2^n exactly from the exponent bits, times 2^f for the rest f in
// [-1/2, 1/2] (a least-squares fit on that range).
inline float Exp2(float y) {
  const float n = RoundNear(y);
  const float f = y - n;  // exact
  const float m =
      1 + f * (0.693147188f + f * (0.2402265076f + f * (0.05550357114f + f * (0.009618082557f + f * (0.001339086336f + f * 0.0001545316295f)))));
  const uint32_t bits = static_cast<uint32_t>(static_cast<int>(n) + 127) << 23;
  // The bits as a float (2^n); copied, not std::bit_cast, which the web build's library lacks.
  float scale;
  std::memcpy(&scale, &bits, sizeof scale);
  return m * scale;
}

}  // namespace detail

// sin(p x pi/2). The second half is cos((1 - p) x pi/2), 1 - p being exact there, so that p = 1
// gives exactly 1.
inline float OutSine(float p) {
  constexpr float kHalfPi = kPi * 0.5f;
  return p <= 0.5f ? detail::SinNear0(p * kHalfPi) : detail::CosNear0((1 - p) * kHalfPi);
}

// Four falling arcs, each a quarter of the height of the last.
inline float OutBounce(float q) {
  if (q < 1.0f / 2.75f) return 7.5625f * q * q;
  if (q < 2.0f / 2.75f) {
    q -= 1.5f / 2.75f;
    return 7.5625f * q * q + 0.75f;
  }
  if (q < 2.5f / 2.75f) {
    q -= 2.25f / 2.75f;
    return 7.5625f * q * q + 0.9375f;
  }
  q -= 2.625f / 2.75f;
  return 7.5625f * q * q + 0.984375f;
}

inline float InBack(float p) { return p * p * ((kBack + 1) * p - kBack); }

inline float OutBack(float p) {
  float q = p - 1;
  return q * q * ((kBack + 1) * q + kBack) + 1;
}

inline float InOutBack(float p) {
  float q = 2 * p;
  if (q < 1) return 0.5f * q * q * ((kBackInOut + 1) * q - kBackInOut);
  float r = q - 2;
  return 0.5f * (r * r * ((kBackInOut + 1) * r + kBackInOut) + 2);
}

// A spring that rings out around the end, a period of 0.3 of the tween.
inline float OutElastic(float p) {
  if (p == 0) return 0;
  if (p == 1) return 1;
  return detail::Exp2(-10 * p) * detail::Sin((p - 0.075f) * (2 * kPi) / 0.3f) + 1;
}

}  // namespace curve

struct EaseEntry {
  Ease ease;
  std::string_view name;  // as scene files and scripts write it
  float (*fn)(float p);
};

// Sized by the enumeration: a curve added to the enum without its row fails the order check below.
inline constexpr size_t kEaseCount = static_cast<size_t>(Ease::OutElastic) + 1;

inline constexpr std::array<EaseEntry, kEaseCount> kEaseTable = {{
    {Ease::Linear, "linear", curve::Linear},
    {Ease::OutSine, "easeOutSine", curve::OutSine},
    {Ease::OutBounce, "easeOutBounce", curve::OutBounce},
    {Ease::InBack, "easeInBack", curve::InBack},
    {Ease::OutBack, "easeOutBack", curve::OutBack},
    {Ease::InOutBack, "easeInOutBack", curve::InOutBack},
    {Ease::OutElastic, "easeOutElastic", curve::OutElastic},
}};

// The table is indexed by the enum: each row must sit at its own enum value.
constexpr bool EaseTableInEnumOrder() {
  for (size_t k = 0; k < kEaseTable.size(); ++k)
    if (static_cast<size_t>(kEaseTable[k].ease) != k) return false;
  return true;
}
static_assert(EaseTableInEnumOrder(), "kEaseTable rows must follow the order of enum Ease");
static_assert(static_cast<size_t>(Ease::OutElastic) + 1 == kEaseTable.size(), "every Ease needs a row");

namespace detail {
// Picks the row with constant indices, so that a hot loop gets each curve inlined rather than
// called through a pointer.
template <size_t... Row>
inline float ApplyRow(size_t row, float p, std::index_sequence<Row...>) {
  float f = p;
  (void)((row == Row && (f = kEaseTable[Row].fn(p), true)) || ...);
  return f;
}
}  // namespace detail

// f(p) of the curve. p is not clamped; the tween runner keeps it in [0, 1].
inline float Apply(Ease e, float p) {
  return detail::ApplyRow(static_cast<size_t>(e), p, std::make_index_sequence<kEaseTable.size()>{});
}

std::string_view EaseName(Ease e);
// The curve written under this name in a scene file or script ("easeOutBack"); exact case.
std::optional<Ease> EaseByName(std::string_view name);

}  // namespace pw::kit
