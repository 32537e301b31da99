// The end screen shows the colour the child painted, and leads to the paint gun workshop; the
// back key still quits there at once.

#include <gtest/gtest.h>

#include <string>

#include "app/components.h"
#include "platform/registry.h"
#include "platform/sprite.h"
#include "shell/chosen_colour.h"
#include "shell/game_manager.h"
#include "shell/scene_table.h"
#include "support/game_scenes.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;

// Both tests load scene "11" through the game's scene table and registry, which the constructor
// installs in the fixture's world, then step frames by hand and look at the world.
class EndScreenColour : public ::testing::Test, public testing::WorldFixture {
 protected:
  EndScreenColour() {
    testing::UseGameScenes(world, registry_);
  }
 private:
  ComponentRegistry registry_;
};

TEST_F(EndScreenColour, ThePaintedLayerAndOnlyItIsShown) {
  for (int cycles : {0, 1, 2, 4, 7, 9}) {
    SCOPED_TRACE("cycles " + std::to_string(cycles));
    GameManager::Instance(world).cycles = cycles;
    ASSERT_EQ(world.scenes().LoadSceneNow("11"), "");
    world.Step(kStep);
    for (const PaintColour& c : kPaintColours) {
      SceneObject* layer = world.objects().Find(c.layer);
      ASSERT_NE(layer, nullptr) << c.layer;
      EXPECT_EQ(layer->Get<SpriteRenderer>()->color, (Color{1, 1, 1, c.code == cycles ? 1.0f : 0.0f})) << c.layer;
    }
  }
}

TEST_F(EndScreenColour, TheWorkshopButtonOpensThePaintGunAndTheBackKeyStillQuits) {
  ASSERT_EQ(world.scenes().LoadSceneNow("11"), "");
  Frames(30);
  testing::Tap(world, "workshop");
  EXPECT_EQ(world.scenes().SceneName(), "paint_gun");

  ASSERT_EQ(world.scenes().LoadSceneNow("11"), "");
  world.Step(kStep);
  world.SetKeyDown("escape", true);
  world.Step(kStep);
  EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
}  // namespace pw
