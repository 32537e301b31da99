// Transforms of nested objects: world rotation read back through parents, and Euler angles that
// survive the round trip through a quaternion.

#include <gtest/gtest.h>

#include "platform/math.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

TEST(Math, EulerAnglesRoundTripThroughAQuaternion) {
  struct Case {
    Vec3 in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},      {{0, 0, 90}, {0, 0, 90}},   {{0, 0, -54}, {0, 0, 306}},
      {{30, 0, 0}, {30, 0, 0}},    {{0, 45, 0}, {0, 45, 0}},   {{10, 20, 30}, {10, 20, 30}},
      {{0, 0, 500}, {0, 0, 140}},
  };
  for (const Case& c : cases) {
    Vec3 got = ToEuler(FromEuler(c.in));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.out[k], 1e-3) << "axis " << k << " of " << c.in.z;
  }
}

TEST(Math, WorldRotationAddsUpThroughParents) {
  testing::WorldFixture f;
  auto& a = f.world.CreateObject("a");
  auto& b = f.world.CreateObject("b", &a);
  auto& c = f.world.CreateObject("c", &b);
  a.SetLocalEuler({0, 0, 100});
  b.SetLocalEuler({0, 0, 200});
  c.SetLocalEuler({0, 0, 100});
  EXPECT_NEAR(c.Euler().z, 40, 1e-3);  // 400 read back in [0, 360)
  c.SetEuler({0, 0, 10});
  EXPECT_NEAR(c.LocalEuler().z, WrapDegrees(10 - 300), 1e-3);
  b.SetLocalPosition({1, 0, 0});
  c.SetLocalPosition({1, 0, 0});
  // b sits at a's x axis turned by 100; c one more unit along b's axis turned by 300.
  Vec3 p = c.Position();
  EXPECT_NEAR(p.x, std::cos(100 * kDegToRad) + std::cos(300 * kDegToRad), 1e-4);
  EXPECT_NEAR(p.y, std::sin(100 * kDegToRad) + std::sin(300 * kDegToRad), 1e-4);
}

}  // namespace
}  // namespace pw
