#pragma once
// The garage's controller (the scene named "garage", opened by the garage door of the main menu and
// by the end screen's home button): the bicycles the child has finished stand in two rows, the
// newest six in front and the newest of all on the right, each drawn from the scene's model
// bicycle `bike` (the end screen's bicycle, every part hidden) with the parts it was made with.
// A bicycle made since the garage last opened rolls in with a celebration. A tap rides a bicycle
// across (GarageBike); the home button (a HomeHold) and the back key go to the main menu.

#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace pw {

struct Bicycle;
class SceneObject;

class garage : public Component {
 public:
  PW_COMPONENT(garage)
  // The scene objects it names (garage.cpp).
  static void Bind(ClassBuilder<garage>& c);

  // Puts every kept bicycle in its place, then lets the newest roll in if it is new.
  void Start() override;

  // Where the bicycle `k` (0 the newest) stands and how large it is drawn.
  struct Place {
    Vec3 at;
    float scale;
    int order;  // added to the model's sorting orders: the front row stands before the back one
  };
  static Place PlaceOf(size_t k);
  // The bicycle `k`'s object: bike1 for the newest, its parts bike1_<part>.
  static std::string NameOf(size_t k);

 private:
  SceneObject& Stand(const Bicycle& bicycle, size_t k);
};

}  // namespace pw
