// An ad panel with DisableAdUi closes itself 0.95 s after the last time it was shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/disable_ad_ui.h"
#include "platform/scene_object.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;

TEST(AdDisableUi, ThePanelClosesNinetyFiveHundredthsAfterItsLastActivation) {
  struct Step {
    double at;
    bool active;  // what the test sets at that time
  };
  struct Row {
    const char* title;
    std::vector<Step> steps;  // the panel is made active at 0
    double closes_at;         // < 0: the panel stays as the last step left it
  };
  const Row rows[] = {
      {"shown once", {}, 0.95},
      {"hidden early and shown again", {{0.5, false}, {0.7, true}}, 1.65},
      {"shown again after it closed itself", {{1.5, true}}, 2.45},
      {"hidden early for good", {{0.3, false}}, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    testing::WorldFixture fx;
    SceneObject& panel = fx.world.CreateObject("ad_ui");
    panel.Add<DisableAdUi>();
    double last_change = 0;
    for (const Step& s : row.steps) {
      fx.Until(s.at);
      panel.SetActive(s.active);
      last_change = s.at;
    }
    if (row.closes_at < 0) {
      fx.Until(5);
      EXPECT_FALSE(panel.ActiveSelf());
      continue;
    }
    fx.Until(row.closes_at - kStep);
    EXPECT_TRUE(panel.ActiveSelf()) << "closed early, at most " << row.closes_at - last_change << " s after showing";
    fx.Until(row.closes_at + 1e-4);
    EXPECT_FALSE(panel.ActiveSelf());
  }
}

TEST(AdDisableUi, AChildPanelCountsAsShownWhenItsParentIsActivated) {
  testing::WorldFixture fx;
  SceneObject& screen = fx.world.CreateObject("ads_screen");
  SceneObject& panel = fx.world.CreateObject("ad_ui", &screen);
  screen.SetActive(false);
  panel.Add<DisableAdUi>();
  fx.Until(2);
  EXPECT_TRUE(panel.ActiveSelf()) << "an inactive panel does not count down";
  screen.SetActive(true);
  fx.Until(2.95 - kStep);
  EXPECT_TRUE(panel.ActiveSelf());
  fx.Until(2.95 + 1e-4);
  EXPECT_FALSE(panel.ActiveSelf());
  EXPECT_TRUE(screen.ActiveSelf()) << "only its own object closes";
}

}  // namespace
}  // namespace pw
