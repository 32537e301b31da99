#pragma once
// Keeps the background music object alive and unique in its world across scene loads, and quits the game while
// the back key ("escape") is held. The music itself is a sound source on the same object, set up
// in the scene; this component never touches it.

#include "platform/component.h"

namespace pw {

class BgSoundController : public Component {
 public:
  PW_COMPONENT(BgSoundController)
  static void Bind(ClassBuilder<BgSoundController>&) {}

  // The live instance of the world, or nullptr.
  static BgSoundController* Instance(World& world);

  ~BgSoundController() override;
  // When it wakes, before any start of its scene: a second one removes its whole object.
  void Awake() override;
  // Every frame: the back key held down quits at once; nothing needs saving. In a scene with a
  // BackKeyToMenu the press goes home instead, and is no quit until the key has been let go.
  void Update() override;

 private:
  bool back_key_taken_ = false;
};

// Marks its own object to survive scene loads when it starts. Every load of a scene that holds
// such an object adds another copy: there is no check for duplicates.
class dontdestroy : public Component {
 public:
  PW_COMPONENT(dontdestroy)
  static void Bind(ClassBuilder<dontdestroy>&) {}
  void Start() override;
};

}  // namespace pw
