#pragma once
// Calls the ad manager's Heron_Tern when its object starts, when there is an ad manager.

#include "platform/component.h"

namespace pw {

class removecalling : public Component {
 public:
  PW_COMPONENT(removecalling)
  static void Bind(ClassBuilder<removecalling>&) {}
  void Start() override;
};

}  // namespace pw
