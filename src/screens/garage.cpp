#include "screens/garage.h"

#include <vector>

#include "kit/celebrate.h"
#include "kit/verbs.h"
#include "platform/box_shape.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/world.h"
#include "screens/garage_bike.h"
#include "shell/garage.h"

namespace pw {

namespace {

// Two rows of six, the newest at the right of the front row. Scene units: the front row's
// bicycles are 1.58 wide, the back row's 1.41, 1.7 apart; each one's tap box is 1.12 x 1.08 (over
// 96 px on a 4:3 screen 720 px high), over half a box from the next, below the home button and
// above the banner strip.
constexpr size_t kPerRow = 6;
struct Row {
  float y, step, scale;
  int order;
};
constexpr Row kRows[] = {{-1.25f, 1.7f, 0.36f, 20}, {0.45f, 1.7f, 0.32f, 10}};
constexpr float kBoxWidth = 1.12f, kBoxHeight = 1.08f;
constexpr float kModelWheelRadius = 0.83f;  // the model's units
constexpr int kFirstButton = 10;            // tap button numbers: 10 + k

// What the model's parts look like before a bicycle is shown on it.
struct Look {
  SceneObject* o;
  Vec3 scale;
  Color color;
};

void Remember(SceneObject& o, std::vector<Look>& looks) {
  const auto* s = o.Get<SpriteRenderer>();
  looks.push_back({&o, o.LocalScale(), s ? s->color : Color{}});
  for (SceneObject* c : o.Children()) Remember(*c, looks);
}

void Restore(const std::vector<Look>& looks) {
  for (const Look& l : looks) {
    l.o->SetLocalScale(l.scale);
    if (auto* s = l.o->Get<SpriteRenderer>()) s->color = l.color;
  }
}

// A copy of what is seen of `from` and everything under it, with the same transforms and
// sprites, the sorting orders raised by `order`; a part hidden (scaled away, transparent) is
// left out with what is under it.
SceneObject& Copy(World& world, const SceneObject& from, std::string name, const std::string& prefix,
                  SceneObject* parent, int order, GarageBike& bike) {
  SceneObject& copy = world.CreateObject(std::move(name), parent);
  copy.SetLocalPosition(from.LocalPosition());
  copy.SetLocalEuler(from.LocalEuler());
  copy.SetLocalScale(from.LocalScale());
  if (const auto* s = from.Get<SpriteRenderer>()) AddSprite(copy, s->image, s->color, s->size, s->sorting_order + order);
  if (from.Name().starts_with("wheel_")) bike.wheels.push_back(ObjectRef(copy));
  for (const SceneObject* c : from.Children())
    if (c->ActiveSelf() && LooksShown(*c)) Copy(world, *c, prefix + c->Name(), prefix, &copy, order, bike);
  return copy;
}

}  // namespace

void garage::Bind(ClassBuilder<garage>& c) {
  c.Uses("bike").Uses("bell_s", ObjectKind::Sound).Uses("roll_s", ObjectKind::Sound);
  kit::BindCelebrations(c);
}

garage::Place garage::PlaceOf(size_t k) {
  const Row& row = kRows[(k / kPerRow) % 2];
  const float column = static_cast<float>(kPerRow - 1 - k % kPerRow) - (kPerRow - 1) / 2.0f;
  return {{column * row.step, row.y, 0}, row.scale, row.order};
}

std::string garage::NameOf(size_t k) { return "bike" + std::to_string(k + 1); }

SceneObject& garage::Stand(const Bicycle& bicycle, size_t k) {
  SceneObject& model = kit::Find("bike");
  std::vector<Look> looks;
  Remember(model, looks);
  ShowBicycle(bicycle);
  const Place place = PlaceOf(k);
  const std::string name = NameOf(k);
  SceneObject& root = world().CreateObject(name);
  GarageBike& bike = root.Add<GarageBike>();
  Copy(world(), model, name + "_frame", name + "_", &root, place.order, bike).SetLocalPosition({0, 0, 0});
  Restore(looks);
  root.SetPosition(place.at);
  root.SetLocalScale({place.scale, place.scale, 1});
  bike.place = place.at;
  bike.wheel_radius = kModelWheelRadius * place.scale;
  root.Add<BoxShape2D>().size = {kBoxWidth / place.scale, kBoxHeight / place.scale, 0};
  TapButton& button = root.Add<TapButton>();
  button.target = ObjectRef(root);
  button.handler = "ride";
  button.i = kFirstButton + static_cast<int>(k);
  return root;
}

void garage::Start() {
  // Like the menu, the garage takes away a bicycle `cycle` left over from the last playthrough.
  if (SceneObject* left_over = world().objects().Find("cycle")) world().Destroy(*left_over);
  const std::vector<Bicycle> bicycles = GarageBicycles(world());
  for (size_t k = 0; k < bicycles.size(); ++k) Stand(bicycles[k], k);
  kit::Find("bike").SetActive(false);  // the model, its work done
  if (!bicycles.empty() && TakeArrival(world())) {
    kit::Find(NameOf(0)).Get<GarageBike>()->RollInNow();
  }
}

}  // namespace pw
