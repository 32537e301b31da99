#pragma once
// How a stage's buttons look when they cannot be used, so that only a button that answers looks
// like one: a button that is shown but has not yet been offered (a wheel that waits for every plate
// to be molten) is drawn dimmed, under a veil of its own shape; with `mark_used`, a button that
// was offered and is done (a fitted part) wears a tick badge. It only draws over the buttons in
// `buttons`; it changes nothing of them.

#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace pw {

class ButtonLook : public Component {
 public:
  PW_COMPONENT(ButtonLook)
  static void Bind(ClassBuilder<ButtonLook>& c) {
    c.Field("buttons", &ButtonLook::buttons).Field("mark_used", &ButtonLook::mark_used);
  }

  void Update() override;
  void Draw(DrawList& list) const override;
  void ListAssets(AssetSink& sink) const override;

  std::vector<ObjectRef> buttons;
  bool mark_used = false;

  enum class Look { kLive, kWaiting, kUsed, kHidden };
  // How the k-th button looks now: whether it has been offered is as of the last frame's update.
  Look LookOf(size_t k) const;

 private:
  std::vector<bool> offered_;  // each button has been enabled at some time
};

}  // namespace pw
