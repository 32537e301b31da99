#pragma once
// A sprite tap button: a press that is released over it calls a handler by name on every
// component of its target object that has one. "Over" counts the reach of its box as well, where
// nothing else that answers lies under the finger (input.h).
//
// A press begins when the pointer goes down on the button with no other shape in front of it,
// while the button is enabled and not held (a press counts as held until its post-press wait is
// over). While the pointer stays down the button shows its held state whenever the pointer is over
// it (growing to press_scale times its scale over scale_time, the down sprite, the down sound) and
// its normal state whenever it is not (shrinking back at the same pace, the up sprite). Released
// over the button: it plays the pressed sound and shows the pressed sprite, calls the handler on
// the target (a handler that is a step sequence starts), tells the listeners of the tap (they keep
// the button's number i), waits post_press_wait seconds while its object stays active, then shows
// the up sprite and takes presses again. Released anywhere else: nothing is called, and the button
// takes presses again at once.
//
// The button owns its scale only while the pointer is down on it. It takes the scale its object
// has when the press begins, grows and shrinks from that, and sets it back exactly at the release
// (before the handler runs, so a handler or tween that scales the button afterwards is left
// alone); a script or tween that changed the scale during the press is overwritten by that return.
//
// A handler that disables its own button does so after the call; the press that called it is
// complete, with its wait and up sprite. A button whose object goes inactive mid-press forgets
// the press and its scale returns at once; one deactivated during the post-press wait takes
// presses again when it is active again.

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/task.h"

namespace pw {

class TapButton : public Component {
 public:
  PW_COMPONENT(TapButton)
  static void Bind(ClassBuilder<TapButton>& c) {
    c.Field("target", &TapButton::target)
        .Field("handler", &TapButton::handler)
        .Field("i", &TapButton::i)
        .Field("press_scale", &TapButton::press_scale)
        .Field("scale_time", &TapButton::scale_time)
        .Field("post_press_wait", &TapButton::post_press_wait)
        .Field("enabled", &TapButton::enabled)
        .Field("down_sprite", &TapButton::down_sprite)
        .Field("up_sprite", &TapButton::up_sprite)
        .Field("pressed_sprite", &TapButton::pressed_sprite)
        .Field("down_sound", &TapButton::down_sound)
        .Field("pressed_sound", &TapButton::pressed_sound)
        .HandlerOn("handler", &TapButton::handler, &TapButton::target, false)
        .TracesOwnPress();
  }

  void OnEnable() override;
  void Update() override;
  void OnPointerDown() override;
  void OnDrag() override;
  void OnPointerUp() override;
  // The press ended without a release (the object went inactive): forget it, restore the scale.
  void CancelPress() override;
  // The down, up and pressed sprites (the sounds are objects of the scene, not files).
  void ListAssets(AssetSink& sink) const override;
  // A tap: live while enabled and not held, busy while held; it calls its handler on its target,
  // whose marks (leaves, forward, aside) are the target's.
  void OfferTouch(TouchOffers& offers) const override;
  // From the start of a press to the end of its post-press wait.
  bool Held() const { return held_; }
  // A tap given from elsewhere (something the child touched stands in for the button): as a
  // release over it, with its sound, sprite, handler, listeners and wait. Nothing while the
  // button is disabled or held.
  void Tap();

  ObjectRef target;
  std::string handler;
  int i = 0;
  float press_scale = 1.1f;
  float scale_time = 0.05f;       // seconds to grow to press_scale, and to shrink back
  float post_press_wait = 0.3f;   // seconds after a completed press before the up sprite returns
  bool enabled = true;
  // Press feedback, each optional: image names for the object's SpriteRenderer, and names of
  // objects with a SoundSource (looked up when played; a missing one is skipped).
  std::string down_sprite, up_sprite, pressed_sprite;
  std::string down_sound, pressed_sound;

 private:
  bool PointerOver() const;
  void ShowHeld(bool held);
  void ShowSprite(const std::string& image);
  void PlaySound(const std::string& name);
  void RestoreScale();
  // The end of a tap: the pressed sound and sprite, the handler, the listeners, the wait.
  void Complete();
  Task PostPressWait();

  bool held_ = false;      // a press or its post-press wait is under way
  bool pressing_ = false;  // the pointer is down on this press
  bool shown_held_ = false;
  Vec3 base_scale_{1, 1, 1};  // the object's scale when the press began
  float factor_ = 1;          // of base_scale_ shown now
};

}  // namespace pw
