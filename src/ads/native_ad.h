#pragma once
// Asks the ad manager for a native ad when its object starts, and names its own object as the
// place meant for it. The loaded ad is kept by the ad manager; the game shows none.

#include "platform/component.h"

namespace pw {

class NativeAd : public Component {
 public:
  PW_COMPONENT(NativeAd)
  static void Bind(ClassBuilder<NativeAd>& c) { c.Field("AdsText", &NativeAd::AdsText); }

  void Start() override;

  ObjectRef AdsText;  // set in the scene; not used by the code

 private:
  ObjectRef _ads;  // the ad manager's object, found at start
};

}  // namespace pw
