// The draw list a front end gets each frame: what is drawn, in which order, with which transform.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/particles.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

using testing::kStep;  // the game's fixed step

// The image takes the object's name, so the lists of images in the tests read as lists of objects.
// Calls made in turn also fix the creation order that breaks ties.
SpriteRenderer& Sprite(World& w, const std::string& name, int order, SceneObject* parent = nullptr) {
  auto& s = w.CreateObject(name, parent).Add<SpriteRenderer>();
  s.image = name;
  s.sorting_order = order;
  return s;
}

std::vector<std::string> Images(const DrawList& list) {
  std::vector<std::string> out;
  // Builds strings of its own, so the result stays good when the list is built again.
  for (const DrawItem& item : list.Items()) out.emplace_back(item.image);
  return out;
}

TEST(DrawList, DrawsBySortingOrderAndKeepsCreationOrderAmongEquals) {
  World w;
  Sprite(w, "a", 2);
  Sprite(w, "b", 0);
  Sprite(w, "c", 2);
  Sprite(w, "d", -1);
  Sprite(w, "e", 0);
  DrawList list;
  list.Build(w);
  EXPECT_EQ(Images(list), (std::vector<std::string>{"d", "b", "e", "a", "c"}));
  // A new order takes effect at the next build.
  w.objects().Find("d")->Get<SpriteRenderer>()->sorting_order = 9;
  list.Build(w);
  EXPECT_EQ(Images(list), (std::vector<std::string>{"b", "e", "a", "c", "d"}));
}

struct HiddenCase {
  const char* why;
  // Gets the world, the parent, the object and its renderer, so that each case can change just one
  // of them. The lambdas capture nothing, which lets them convert to this plain function pointer.
  void (*hide)(World&, SceneObject& parent, SceneObject& o, SpriteRenderer& s);
};

TEST(DrawList, LeavesOutWhatTheChildCannotSee) {
  const HiddenCase cases[] = {
      {"the object is inactive", [](World&, SceneObject&, SceneObject& o, SpriteRenderer&) { o.SetActive(false); }},
      {"its parent is inactive", [](World&, SceneObject& p, SceneObject&, SpriteRenderer&) { p.SetActive(false); }},
      {"the renderer is not shown", [](World&, SceneObject&, SceneObject&, SpriteRenderer& s) { s.shown = false; }},
      {"its alpha is 0", [](World&, SceneObject&, SceneObject&, SpriteRenderer& s) { s.color.a = 0; }},
      {"it names no image", [](World&, SceneObject&, SceneObject&, SpriteRenderer& s) { s.image.clear(); }},
      {"it is scaled to 0", [](World&, SceneObject&, SceneObject& o, SpriteRenderer&) { o.SetLocalScale({0, 0, 0}); }},
      {"its parent is scaled to 0 in x",
       [](World&, SceneObject& p, SceneObject&, SpriteRenderer&) { p.SetLocalScale({0, 1, 1}); }},
      {"it is turned edge-on", [](World&, SceneObject&, SceneObject& o, SpriteRenderer&) { o.SetLocalEuler({90, 0, 0}); }},
      {"the renderer is being removed",
       [](World&, SceneObject& , SceneObject& o, SpriteRenderer& s) { o.RemoveComponent(s); }},
  };
  for (const HiddenCase& c : cases) {
    // A new world for each case, so that no case hides the sprite for the next one.
    World w;
    SceneObject& parent = w.CreateObject("parent");
    SpriteRenderer& s = Sprite(w, "hidden", 0, &parent);
    // A second sprite that must still be drawn; without it, a list that came out empty for some
    // other reason would pass.
    Sprite(w, "seen", 0);
    // No step runs between this and Build, so every change, the removal of the renderer included,
    // must count at once.
    c.hide(w, parent, s.object(), s);
    DrawList list;
    list.Build(w);
    EXPECT_EQ(Images(list), std::vector<std::string>{"seen"}) << "when " << c.why;
  }
}

TEST(DrawList, TransformCarriesTheSpriteSizeThroughTheWholeHierarchy) {
  World w;
  SceneObject& parent = w.CreateObject("parent");
  parent.SetLocalPosition({1, 2, 0});
  parent.SetLocalScale({-2, 1, 1});  // mirrored and stretched
  parent.SetLocalEuler({0, 0, 90});
  SpriteRenderer& s = Sprite(w, "child", 0, &parent);
  s.object().SetLocalPosition({0.5f, 0, 0});
  s.size = {2, 0.5f, 0};
  DrawList list;
  list.Build(w);
  // Guards the Items()[0] below, which would be out of range on an empty list.
  ASSERT_EQ(list.Items().size(), 1u);
  const Mat4& t = list.Items()[0].transform;
  // The unit square's +x corner: child x 1 (size 2 / 2) + 0.5, times -2 in the parent, turned 90.
  Vec3 right = t.TransformPoint({0.5f, 0, 0});
  EXPECT_NEAR(right.x, 1, 1e-5);
  // The corner is at -3 after the parent's scale; the quarter turn takes that to y -3, and the
  // parent's position (1, 2) brings it to (1, -1).
  EXPECT_NEAR(right.y, 2 - 3, 1e-5);
  Vec3 top = t.TransformPoint({0, 0.5f, 0});  // child y 0.25, turned onto -x
  EXPECT_NEAR(top.x, 1 - 0.25f, 1e-5);
  // The child's own offset of 0.5 in x still counts here: it becomes -1 by the scale, turns onto
  // y, and 2 is added, giving 1.
  EXPECT_NEAR(top.y, 2 - 1, 1e-5);
}

TEST(DrawList, ParticlesComeInTheirEmittersOrderRightAfterTheirObject) {
  World w;
  Sprite(w, "under", 1);
  auto& e = w.CreateObject("fx").Add<ParticleEmitter>();
  e.image = "spark";
  // The same order as "under" and "over", so creation order alone must put the sparks between
  // them.
  e.sorting_order = 1;
  e.burst = 3;
  // With no steady flow, the burst is the one source of particles and the count is exactly three.
  e.rate = 0;
  Sprite(w, "over", 1);
  Sprite(w, "top", 2);
  w.Step(kStep);
  // Build follows with no step between, so the burst must already be there when Play returns.
  e.Play();
  DrawList list;
  list.Build(w);
  EXPECT_EQ(Images(list), (std::vector<std::string>{"under", "spark", "spark", "spark", "over", "top"}));
  e.object().SetActive(false);
  list.Build(w);
  EXPECT_EQ(Images(list), (std::vector<std::string>{"under", "over", "top"})) << "an inactive emitter shows nothing";
}

// A class of the test's own that draws through the hook, as a game component may: the draw list is
// each component's own answer, not a list of the engine's types. It counts how often it is asked.
class Stamp : public Component {
 public:
  PW_COMPONENT(Stamp)
  static void Bind(ClassBuilder<Stamp>&) {}
  void Draw(DrawList& list) const override {
    ++asked;
    // The shift stands to the right of the world matrix, so copies are spaced along the object's
    // own x axis: for an object at x 2, they land at 2 and 3.
    for (int k = 0; k < copies; ++k)
      list.Add(image, object().WorldMatrix() * Trs({static_cast<float>(k), 0, 0}, {}, {1, 1, 1}), {}, order);
  }
  std::string image = "stamp";
  int copies = 2;
  int order = 0;
  // Mutable because Draw is const and still has to count.
  mutable int asked = 0;
};

// A sprite of the game's own class: it draws as its base does.
class Badge : public SpriteRenderer {
 public:
  // Declares no Draw of its own, so the class must be marked as drawing through what it inherits.
  PW_COMPONENT(Badge)
  static void Bind(ClassBuilder<Badge>&) {}
};

class Quiet : public Component {
 public:
  PW_COMPONENT(Quiet)
  static void Bind(ClassBuilder<Quiet>&) {}
};

TEST(DrawList, EveryComponentWhoseClassDrawsAddsItsOwnItems) {
  EXPECT_TRUE(ClassOf<Stamp>().draws);
  EXPECT_TRUE(ClassOf<Badge>().draws) << "a class derived from the sprite draws through the sprite's Draw";
  EXPECT_FALSE(ClassOf<Quiet>().draws) << "a class without a Draw is never asked";

  World w;
  Sprite(w, "top", 1);
  SceneObject& o = w.CreateObject("stamps");
  o.SetLocalPosition({2, 1, 0});
  // Sits on the same object as the stamp, to show that a class without a Draw adds nothing beside
  // one that has it.
  o.Add<Quiet>();
  auto& stamp = o.Add<Stamp>();
  auto& badge = w.CreateObject("badge").Add<Badge>();
  badge.image = "medal";
  Sprite(w, "under", 0);
  DrawList list;
  list.Build(w);
  // "top" was created first but has order 1, so it comes last; the others share order 0 and keep
  // their creation order. The badge sets no order and relies on the default.
  EXPECT_EQ(Images(list), (std::vector<std::string>{"stamp", "stamp", "medal", "under", "top"}));
  ASSERT_EQ(list.Items().size(), 5u);
  EXPECT_NEAR(list.Items()[1].transform.TransformPoint({}).x, 3, 1e-5) << "the second copy, one unit right";
  // Once per build, although that one call added two items.
  EXPECT_EQ(stamp.asked, 1);

  o.SetActive(false);
  list.Build(w);
  EXPECT_EQ(Images(list), (std::vector<std::string>{"medal", "under", "top"}));
  EXPECT_EQ(stamp.asked, 1) << "a component of an inactive object is not asked";
}

}  // namespace
}  // namespace pw
