#pragma once
// An ad panel that closes itself: each time its object is enabled, it is deactivated again
// 0.95 s later. Deactivating it sooner ends that countdown, so the panel always closes 0.95 s
// after its last activation.

#include "platform/component.h"
#include "platform/task.h"

namespace pw {

class DisableAdUi : public Component {
 public:
  PW_COMPONENT(DisableAdUi)
  static void Bind(ClassBuilder<DisableAdUi>& c) { c.Sequence("disableui", &DisableAdUi::disableui); }

  static constexpr float kShownSeconds = 0.95f;

  void OnEnable() override;
  Task disableui();
};

}  // namespace pw
