#include "shell/parental_gate.h"

#include <algorithm>
#include <cmath>

#include "platform/box_shape.h"
#include "platform/input.h"
#include "platform/opener.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"
#include "platform/world.h"
#include "shell/language.h"

namespace pw {

namespace {

constexpr const char* kRootName = "parental_gate";
constexpr uint64_t kGateStream = 0x67617465ULL;  // "gate": its seed apart from the run's

// Scene units. The keys and the close are 1.1 across (99 px even on a 4:3 screen 720 px high, 68 CSS
// px on a phone held sideways) with half a key between neighbours; the whole pad stays clear of the
// banner strips at the top and bottom, and the close keeps a quarter of its size from the top edge.
constexpr Vec3 kBackdropSize{40, 40, 0};
constexpr Vec3 kCardAt{0, 0.3f, 0};
constexpr Vec3 kCardSize{8.4f, 5.2f, 0};
constexpr float kWordsY = 1.35f, kWordsStep = 1.95f;
constexpr Vec3 kWordSize{1.8f, 0.62f, 0};
constexpr float kKey = 1.1f, kKeyStep = 1.65f;
constexpr float kTopRowY = 0.25f, kBottomRowY = kTopRowY - kKeyStep;
constexpr Vec3 kCloseAt{3.65f, 2.15f, 0};
constexpr float kClose = kKey;

SceneObject& Part(World& world, SceneObject& root, std::string name, Vec3 at) {
  SceneObject& o = world.CreateObject(std::move(name), &root);
  o.SetLocalPosition(at);
  return o;
}

void AddKey(World& world, SceneObject& root, std::string name, std::string image, Vec3 at, float size, int digit) {
  SceneObject& key = Part(world, root, std::move(name), at);
  AddSprite(key, std::move(image), {1, 1, 1, 1}, {size, size, 0}, kGateSortingOrder + 3);
  key.Add<BoxShape2D>().size = {size, size, 0};
  key.Add<GateKey>().digit = digit;
}

// Where key `digit` sits: 1 to 5 on the top row, 6 to 9 on the one below.
Vec3 KeyAt(int digit) {
  if (digit <= 5) return {(digit - 3) * kKeyStep, kTopRowY, 0};
  return {(digit - 7.5f) * kKeyStep, kBottomRowY, 0};
}

// The gate's own numbers and the misses in a row, for the whole run (a scene load keeps them).
struct GateRecord {
  Random random{GateSeedOfRun(1)};
  int misses = 0;
  double locked_until = -1;  // run time
};

}  // namespace

Random& GateRandom(World& world) { return world.State<GateRecord>().random; }
void SeedGate(World& world, uint64_t seed) { GateRandom(world).Seed(seed); }
uint64_t GateSeedOfRun(uint64_t run_seed) { return run_seed ^ kGateStream; }

double GateLockedFor(World& world) { return std::max(0.0, world.State<GateRecord>().locked_until - world.RunTime()); }

ParentalGate* ParentalGate::Open(World& world) {
  // Asked every frame by the built-in player: most frames there is no gate to look for.
  if (world.ComponentCount(ParentalGate::kClassName) == 0) return nullptr;
  for (SceneObject* o : world.objects().AllObjects())
    if (o->Name() == kRootName && !o->PendingRemoval())
      if (auto* gate = o->Get<ParentalGate>(); gate && !gate->closed_) return gate;
  return nullptr;
}

SceneObject* ParentalGate::Ask(Component& asker, std::string what, std::function<void()> pass) {
  World& world = asker.world();
  if (Open(world)) return nullptr;  // one gate at a time: the first question stands
  if (const double locked = GateLockedFor(world); locked > 0) {
    world.Info("parental gate: locked for " + std::to_string(static_cast<int>(std::ceil(locked))) +
               " s after a miss (" + what + ")");
    return nullptr;
  }

  // Different numbers, so no key is tapped twice in a row by chance.
  std::array<int, kGateNumbers> answer{};
  for (int k = 0; k < kGateNumbers; ++k) {
    int d;
    do d = GateRandom(world).Range(1, 10);
    while (std::find(answer.begin(), answer.begin() + k, d) != answer.begin() + k);
    answer[k] = d;
  }

  SceneObject& root = world.CreateObject(kRootName);
  AddSprite(root, "square", {0.11f, 0.13f, 0.25f, 0.8f}, kBackdropSize, kGateSortingOrder);
  root.Add<BoxShape2D>().size = kBackdropSize;
  root.Add<GateKey>().digit = -1;
  SceneObject& card = Part(world, root, "gate_card", kCardAt);
  AddSprite(card, LocalImage(world, "gate_card"), {1, 1, 1, 1}, kCardSize, kGateSortingOrder + 1);
  card.Add<BoxShape2D>().size = kCardSize;  // a press on the card, between the keys, is no answer
  for (int k = 0; k < kGateNumbers; ++k)
    AddSprite(Part(world, root, "gate_word" + std::to_string(k + 1), {(k - (kGateNumbers - 1) / 2.0f) * kWordsStep, kWordsY, 0}),
              LocalImage(world, "gate_word_" + std::to_string(answer[k])), {1, 1, 1, 1}, kWordSize, kGateSortingOrder + 2);
  for (int d = 1; d <= 9; ++d)
    AddKey(world, root, "gate_key" + std::to_string(d), "gate_key_" + std::to_string(d), KeyAt(d), kKey, d);
  AddKey(world, root, "gate_close", "gate_close", kCloseAt, kClose, 0);

  auto& gate = root.Add<ParentalGate>();
  gate.answer_ = answer;
  gate.what_ = std::move(what);
  gate.pass_ = std::move(pass);
  gate.asker_ = asker.object().Id();
  gate.asker_component_ = &asker;
  world.Info("parental gate: asked for " + gate.what_);
  return &root;
}

void ParentalGate::Key(int digit) {
  if (closed_) return;
  if (digit != answer_[progress_]) {
    Missed("wrong key, closed");
    return;
  }
  if (++progress_ < kGateNumbers) return;
  auto pass = std::move(pass_);
  world().State<GateRecord>().misses = 0;
  Close("passed");
  if (pass && AskerAlive()) pass();
}

bool ParentalGate::AskerAlive() const {
  SceneObject* asker = world().objects().Get(asker_);
  if (!asker || asker->PendingRemoval()) return false;
  for (auto& c : asker->Components())
    if (c.get() == asker_component_) return !c->removed();
  return false;
}

void ParentalGate::Dismiss() {
  if (!closed_) Close("dismissed");
}

void ParentalGate::Miss() {
  if (!closed_) Missed("missed the card, closed");
}

void ParentalGate::Missed(const char* why) {
  GateRecord& record = world().State<GateRecord>();
  const double lock = std::min(kLongestLockSeconds, kLockSeconds * std::pow(2.0, std::min(record.misses, 16)));
  ++record.misses;
  record.locked_until = world().RunTime() + lock;
  Close(why);
}

void ParentalGate::Close(const char* why) {
  closed_ = true;
  pass_ = nullptr;
  world().Info(std::string("parental gate: ") + why + " (" + what_ + ")");
  world().Destroy(object());
}

bool OpenLinkAfterGate(World& world, const std::string& url) {
  world.Info("open link " + url);
  return OpenLink(url, world.link_opener);
}

void GateKey::OfferTouch(TouchOffers& offers) const {
  // The backdrop is where a finger misses the card, no target of its own.
  if (digit >= 0) offers.Target(*this, TouchKind::kTap, Readiness::kLive);
}

void GateKey::OnPointerUp() {
  // Let go over this key, not slid off it onto another.
  auto& input = world().GetSystem<PointerInput>();
  if (input.HitTest(input.PointerWorld()) != object().Get<BoxShape2D>()) return;
  SceneObject* root = object().Parent();
  ParentalGate* gate = root ? root->Get<ParentalGate>() : nullptr;
  if (!gate) gate = object().Get<ParentalGate>();  // the backdrop is the gate's own object
  if (!gate) return;
  if (digit < 0)
    gate->Miss();
  else if (digit == 0)
    gate->Dismiss();
  else
    gate->Key(digit);
}

}  // namespace pw
