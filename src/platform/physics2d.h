#pragma once
// Trigger entries between 2D box shapes, found by Box2D.
//
// Each active, enabled BoxShape2D is one Box2D body with one box fixture (a sensor when the shape
// is a trigger). Nothing here is simulated: the world has no gravity, the bodies are dynamic only
// so that every pair of them is tested, and each frame, before the step, every body is put where
// its object is (position and turn about z from the object's world transform). Pairs of two solid
// boxes are never tested, so bodies never push each other. The game only hears of the moment an
// overlap begins in which at least one of the two boxes is a trigger: every component of both
// objects gets OnTriggerEnter2D with the other object, once per entry; the pair must come apart
// and meet again for another entry.
//
// The system runs in the input phase of the frame, after pointer input.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/system.h"

namespace pw {

class BoxShape2D;
class World;

class TriggerSystem : public System {
 public:
  explicit TriggerSystem(World& world);
  ~TriggerSystem() override;

  // A shape joins when it wakes (BoxShape2D::Awake) and leaves when it is removed; in between it
  // has a body only while it is enabled, its object active and its box of some area.
  void Track(BoxShape2D& shape);

  void Input() override;
  void OnComponentRemoved(Component& c) override;

  // Bodies in the physics world now.
  size_t BodyCount() const;

 private:
  struct Impl;
  struct Entry;
  void Sync(Entry& e);
  void Deliver(SceneObject& to, SceneObject& other);

  World& world_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace pw
