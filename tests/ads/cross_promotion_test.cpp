// CallCrossPromoAd shows one of all the promotion panels, each as likely as the others.

#include <gtest/gtest.h>

#include <vector>

#include "ads/cross_promotion.h"
#include "platform/scene_object.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

class PromoCross : public ::testing::Test, public testing::WorldFixture {
 protected:
  CrossPromotion& Promotion(int panels) {
    auto& promo = world.CreateObject("promo").Add<CrossPromotion>();
    for (int k = 0; k < panels; ++k) {
      SceneObject& p = world.CreateObject("promo_panel" + std::to_string(k));
      p.SetActive(false);
      promo.AdsArray.push_back(ObjectRef(p));
      this->panels.push_back(&p);
    }
    return promo;
  }
  int Shown() const {
    int n = 0;
    for (auto* p : panels) n += p->ActiveSelf();
    return n;
  }
  std::vector<SceneObject*> panels;
};

TEST_F(PromoCross, EveryPanelIsChosenAboutEquallyOften) {
  CrossPromotion& promo = Promotion(3);
  const int kCalls = 3000;
  std::vector<int> chosen(3, 0);
  for (int n = 0; n < kCalls; ++n) {
    promo.CallCrossPromoAd();
    ASSERT_EQ(Shown(), 1) << "exactly one panel per call";
    for (int k = 0; k < 3; ++k)
      if (panels[k]->ActiveSelf()) {
        ++chosen[k];
        panels[k]->SetActive(false);
      }
  }
  // 1000 expected each; 150 is more than six standard deviations (about 26).
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(chosen[k], kCalls / 3, 150) << "panel " << k;
}

TEST_F(PromoCross, AnEmptyListOrAPanelThatIsGoneActivatesNothing) {
  CrossPromotion& empty = Promotion(0);
  empty.CallCrossPromoAd();
  EXPECT_EQ(world.objects().AllObjects().size(), 1u);

  CrossPromotion& promo = Promotion(1);
  world.Destroy(*panels[0]);
  Frames(1);
  panels.clear();
  promo.CallCrossPromoAd();  // the one entry's panel was removed with its scene
  Frames(1);
  EXPECT_FALSE(world.QuitRequested());
}

}  // namespace
}  // namespace pw
