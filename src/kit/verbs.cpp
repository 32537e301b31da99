#include "kit/verbs.h"

#include "kit/factory_flow.h"
#include "kit/tween.h"
#include "platform/audio.h"
#include "platform/particles.h"
#include "platform/scheduler.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/tap_button.h"

namespace pw::kit {

SceneObject& Find(std::string_view name) {
  if (SceneObject* o = World::Active().objects().Find(name)) return *o;
  throw ScriptStop("no active object named '" + std::string(name) + "'");
}

void SetLocalScale(std::string_view name, Vec3 s) { Find(name).SetLocalScale(s); }
void SetLocalPosition(std::string_view name, Vec3 p) { Find(name).SetLocalPosition(p); }
void SetPosition(std::string_view name, Vec3 p) { Find(name).SetPosition(p); }
void SetLocalRotation(std::string_view name, Vec3 d) { Find(name).SetLocalEuler(d); }
void SetRotation(std::string_view name, Vec3 d) { Find(name).SetEuler(d); }
void SetActive(std::string_view name, bool active) { Find(name).SetActive(active); }
void ShowRenderer(std::string_view name, bool shown) { Get<SpriteRenderer>(name).shown = shown; }
void SetColor(std::string_view name, Color c) { Get<SpriteRenderer>(name).color = c; }
void SetSortingOrder(std::string_view name, int order) { Get<SpriteRenderer>(name).sorting_order = order; }
// Both names are resolved before SetParent runs, so a missing parent leaves the object where it
// was.
void Reparent(std::string_view name, std::string_view parent) { Find(name).SetParent(&Find(parent)); }

// Hiding by scale keeps the object active, so a later ShowHint can still find it; an object
// switched off with SetActive would be out of Find's reach.
void ShowHint(std::string_view name) { SetLocalScale(name, {1, 1, 0}); }
void HideHint(std::string_view name) { SetLocalScale(name, {0, 0, 0}); }

void Play(std::string_view sound) { Get<SoundSource>(sound).Play(); }
void Stop(std::string_view sound) { Get<SoundSource>(sound).Stop(); }
void PlayParticles(std::string_view p) { Get<ParticleEmitter>(p).Play(); }
void StopParticles(std::string_view p) { Get<ParticleEmitter>(p).Stop(); }

void PlayClip(std::string_view name, std::string_view clip) {
  auto& animator = Get<SpriteAnimator>(name);
  if (clip.empty())
    animator.Play();
  else
    animator.Play(std::string(clip));
}
void StopClip(std::string_view name) { Get<SpriteAnimator>(name).StopAndReset(); }

void EnableButton(std::string_view name, bool enabled) { Get<TapButton>(name).enabled = enabled; }

void Start(Component& self, std::string_view sequence) {
  if (!Scheduler::Of(self).StartSequence(self, sequence))
    throw ScriptStop("no step sequence named '" + std::string(sequence) + "'");
}
void Run(Component& self, Task task, std::string name) { Scheduler::Of(self).StartSequence(self, std::move(task), std::move(name)); }
void TakeOutOfPlay(const CycleButton& b) {
  EnableButton(b.button, false);
  if (b.pause_effect) PauseTweens(b.button);
  HideHint(b.hint);
}
void BackInPlay(const CycleButton& b) {
  EnableButton(b.button, true);
  ShowHint(b.hint);
  if (b.pause_effect) ResumeTweens(b.button);
}
void StopSequence(Component& self, std::string_view sequence) { Scheduler::Of(self).StopSequence(self, sequence); }
void Invoke(Component& self, std::string handler, float delay) { Scheduler::Of(self).Invoke(self, std::move(handler), delay); }

void LoadScene(std::string_view name) { World::Active().scenes().LoadScene(name); }

void LoadNext() {
  World& world = World::Active();
  std::string_view next = FactoryFlow::Of(world).Next(world.scenes().SceneName());
  if (next.empty())
    throw ScriptStop("nothing follows scene '" + world.scenes().SceneName() +
                     "' in the factory's order (kit/factory_flow.cpp)");
  world.scenes().LoadScene(next);
}
void LoadHome() { World::Active().scenes().LoadScene(FactoryFlow::Of(World::Active()).Home()); }
void LoadRoundStart() { World::Active().scenes().LoadScene(FactoryFlow::Of(World::Active()).RoundStart()); }
void Log(const std::string& text) { World::Active().Info(text); }
void Debug(const std::string& text) { World::Active().Debug(text); }

void Celebrate() {
  PlayParticles("taskparticles");
  Play("task_s");
}

Task CelebrateThenNext() {
  Celebrate();
  co_await Wait(2.5f);
  LoadNext();
}

}  // namespace pw::kit
