// The chosen-part display: exactly the chosen bottle and tyre pair become visible.

#include <gtest/gtest.h>

#include <set>

#include "shell/chosen_parts.h"
#include "shell/game_manager.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

class ChosenParts : public ::testing::Test, public testing::WorldFixture {
 protected:
  void MakeParts() {
    for (int k = 1; k <= 5; ++k) {
      std::string d = std::to_string(k);
      for (std::string name : {"b" + d, "t" + d, "t" + d + d}) world.CreateObject(name).SetLocalScale({0, 0, 0});
    }
  }
  std::set<std::string> Visible() const {
    std::set<std::string> out;
    for (auto* o : world.objects().AllObjects())
      if (o->LocalScale().x != 0) out.insert(o->Name());
    return out;
  }
};

TEST_F(ChosenParts, ShowsExactlyTheChosenBottleAndTyrePair) {
  struct Case {
    int tyres, bottles;
    std::set<std::string> visible;
  } cases[] = {
      {3, 5, {"t3", "t33", "b5"}},
      {1, 1, {"t1", "t11", "b1"}},
      {0, 2, {"b2"}},          // no tyres chosen yet
      {6, 0, {}},              // out of range shows nothing of that kind
  };
  GameManager& game = GameManager::Instance(world);
  for (const Case& c : cases) {
    MakeParts();
    game.tyres = c.tyres;
    game.bottles = c.bottles;
    world.Run([&] { ShowChosenParts(game); });
    EXPECT_EQ(Visible(), c.visible) << "tyres " << c.tyres << ", bottles " << c.bottles;
    for (auto* o : world.objects().AllObjects()) {
      if (o->LocalScale().x != 0) {
        EXPECT_EQ(o->LocalScale(), (Vec3{1, 1, 0})) << o->Name() << ": z becomes 0";
      }
    }
    for (auto* o : world.objects().AllObjects()) world.Destroy(*o);
    Frames(1);
  }
}

TEST_F(ChosenParts, AMissingTyreStopsTheDisplayAtThatStep) {
  MakeParts();
  world.objects().Find("t44")->SetActive(false);
  GameManager::Instance(world).tyres = 4;
  World::Scope scope(world);
  EXPECT_THROW(ShowChosenParts(GameManager::Instance(world)), ScriptStop);
  EXPECT_EQ(world.objects().Find("t4")->LocalScale().x, 1) << "t4 comes before the missing t44";
}

}  // namespace
}  // namespace pw
