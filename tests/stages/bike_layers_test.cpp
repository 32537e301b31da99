// The finished bicycle kept whole wherever it is shown after painting: the chain, crank and bottle
// cage (the fittings) lie above every colour layer of the frame, and the bottle and stickers above
// them, in the painting stage, on the end screen and in the paint gun workshop, once each scene has
// set its layers up.

#include <gtest/gtest.h>

#include <string>

#include "platform/draw_list.h"
#include "platform/sprite.h"
#include "shell/chosen_colour.h"
#include "shell/game_manager.h"
#include "support/game_scenes.h"
#include "support/world_fixture.h"

namespace pw::testing {
namespace {

// Where the sprite of the named object comes in the frame's drawing, or -1 when it is not drawn.
int DrawnAt(World& world, const std::string& name) {
  SceneObject* o = world.objects().Find(name);
  const SpriteRenderer* sprite = o ? o->Get<SpriteRenderer>() : nullptr;
  if (!sprite) return -1;
  DrawList list;
  list.Build(world);
  for (size_t k = 0; k < list.Items().size(); ++k)
    if (list.Items()[k].image == sprite->image && list.Items()[k].transform.m[12] == o->WorldMatrix().m[12] &&
        list.Items()[k].transform.m[13] == o->WorldMatrix().m[13])
      return static_cast<int>(k);
  return -1;
}

TEST(BikeLayers, FittingsStayAboveThePaintAndUnderTheBottleAndStickers) {
  for (const char* scene : {"10", "11", "paint_gun"}) {
    SCOPED_TRACE(scene);
    ComponentRegistry registry;
    World world;
    world.echo_log = false;
    UseGameScenes(world, registry);
    GameManager& game = GameManager::Instance(world);
    game.cycles = 5, game.bottles = 2, game.tyres = 3, game.styles = 4;
    ASSERT_EQ(world.scenes().LoadSceneNow(scene), "");
    for (int k = 0; k < 3; ++k) world.Step(kStep);
    // Every colour at once, as if each were the one painted, and the stickers on.
    for (const PaintColour& c : kPaintColours) world.objects().Find(std::string(c.layer))->Get<SpriteRenderer>()->color.a = 1;
    world.objects().Find("s4")->SetLocalScale({1, 1, 0});
    const int fittings = DrawnAt(world, "fittings");
    ASSERT_GE(fittings, 0);
    for (const PaintColour& c : kPaintColours) EXPECT_GT(fittings, DrawnAt(world, std::string(c.layer))) << c.layer;
    EXPECT_GT(DrawnAt(world, "b2"), fittings) << "the bottle sits in its cage";
    EXPECT_GT(DrawnAt(world, "s4_1"), fittings);
  }
}

}  // namespace
}  // namespace pw::testing
