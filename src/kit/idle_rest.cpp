#include "kit/idle_rest.h"

#include "kit/tween.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace pw::kit {

IdleRest& IdleRest::On(SceneObject& object) {
  if (auto* rest = object.Get<IdleRest>()) return *rest;
  return object.Add<IdleRest>();
}

void IdleRest::Start() {
  last_touch_ = world().Time();
  presses_ = world().GetSystem<PointerInput>().Presses();
}

void IdleRest::Update() {
  const uint64_t presses = world().GetSystem<PointerInput>().Presses();
  if (presses != presses_) {
    presses_ = presses;
    last_touch_ = world().Time();
    if (resting_) Wake();
    return;
  }
  if (!resting_ && world().Time() - last_touch_ >= kRestAfter) Rest();
}

void IdleRest::Rest() {
  resting_ = true;
  TweenRunner& tweens = world().GetSystem<TweenRunner>();
  world().objects().ForEachObject([&](SceneObject& o) {
    if (tweens.Count(o) > tweens.PausedCount(o)) {
      tweens.Pause(o);
      paused_.push_back(o.Id());
    }
    if (auto* emitter = o.Get<ParticleEmitter>(); emitter && emitter->Emitting()) {
      emitter->Stop();
      stopped_.push_back(o.Id());
    }
  });
}

void IdleRest::Wake() {
  resting_ = false;
  TweenRunner& tweens = world().GetSystem<TweenRunner>();
  for (ObjectId id : paused_)
    if (SceneObject* o = world().objects().Get(id)) tweens.Resume(*o);
  for (ObjectId id : stopped_)
    if (SceneObject* o = world().objects().Get(id))
      if (auto* emitter = o->Get<ParticleEmitter>()) emitter->Play();
  paused_.clear();
  stopped_.clear();
}

}  // namespace pw::kit
