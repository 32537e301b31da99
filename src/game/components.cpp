#include "game/components.h"

#include "ads/ad_calls.h"
#include "ads/cross_promotion.h"
#include "ads/disable_ad_ui.h"
#include "ads/gift_button.h"
#include "ads/loading.h"
#include "ads/native_ad.h"
#include "ads/removecalling.h"
#include "ads/reveiwrequest.h"
#include "effects/arrow_effect.h"
#include "effects/blink_effect.h"
#include "effects/button_effect.h"
#include "effects/down_arrow_effect.h"
#include "effects/left_arrow_effect.h"
#include "effects/play_button_tween.h"
#include "effects/rotate.h"
#include "effects/rotation.h"
#include "effects/button_look.h"
#include "effects/hold_hand.h"
#include "effects/home_hold.h"
#include "effects/out_of_turn.h"
#include "effects/idle_hint.h"
#include "effects/scale_btn_effect.h"
#include "effects/slide_effect.h"
#include "screens/end.h"
#include "screens/loading.h"
#include "screens/main_menu.h"
#include "screens/factory_closed.h"
#include "screens/garage.h"
#include "screens/garage_bike.h"
#include "screens/parents_corner.h"
#include "screens/privacy_policy.h"
#include "screens/splash.h"
#include "screens/splash_panel.h"
#include "shell/back_key.h"
#include "shell/bg_sound_controller.h"
#include "shell/language.h"
#include "stages/assembly.h"
#include "stages/stand_in.h"
#include "stages/buttons.h"
#include "stages/collision_script.h"
#include "stages/compress.h"
#include "stages/crane_guide.h"
#include "stages/drag.h"
#include "stages/drag1.h"
#include "stages/freezing.h"
#include "stages/melting.h"
#include "stages/metal_delivery.h"
#include "stages/paint.h"
#include "stages/paint_gauge.h"
#include "stages/paint_gun.h"
#include "stages/painter.h"
#include "stages/painting.h"
#include "stages/repairing.h"
#include "stages/shaping.h"

namespace pw {

void RegisterGameComponents(ComponentRegistry& r) {
  RegisterEngineComponents(r);
  // Game shell.
  r.Register<BgSoundController>();
  r.Register<dontdestroy>();
  // Front screens.
  r.Register<SplashPanel>();
  r.Register<Splash>();
  r.Register<PrivacyPolicy>();
  r.Register<main_menu>();
  r.Register<loading>();
  r.Register<end>();
  r.Register<garage>();
  r.Register<GarageBike>();
  // Factory stages: metal delivery and compress.
  r.Register<metal_delivery>();
  r.Register<collision_script>();
  r.Register<buttons>();
  r.Register<crane_guide>();
  r.Register<compress>();
  // Factory stages: melting, shaping and freezing.
  r.Register<melting>();
  r.Register<shaping>();
  r.Register<freezing>();
  // Factory stages: assembly, and repairing with its drag component.
  r.Register<assembly>();
  r.Register<StandIn>();
  r.Register<repairing>();
  r.Register<Drag>();
  // Factory stages: painting, and the paint gun workshop.
  r.Register<painting>();
  r.Register<painter>();
  r.Register<paint>();
  r.Register<paint_gauge>();
  r.Register<Drag1>();
  r.Register<paint_gun>();
  r.Register<BackKeyToMenu>();
  r.Register<LocalText>();
  r.Register<parents_corner>();
  r.Register<ParentsButton>();
  r.Register<factory_closed>();
  // Effects.
  r.Register<ButtonEffect>();
  r.Register<ArrowEffect>();
  r.Register<LeftArrowEffect>();
  r.Register<DownArrowEffect>();
  r.Register<PlayButtonTween>();
  r.Register<ScaleBtnEffect>();
  r.Register<HomeHold>();
  r.Register<HoldHand>();
  r.Register<OutOfTurn>();
  r.Register<ButtonLook>();
  r.Register<IdleHint>();
  r.Register<Rotation>();
  r.Register<Rotate>();
  r.Register<BlinkEffect>();
  r.Register<SlideEffect>();
  // Ads, promotion and review.
  r.Register<AdCalls>();
  r.Register<Loading>();
  r.Register<GiftButton>();
  r.Register<NativeAd>();
  r.Register<DisableAdUi>();
  r.Register<CrossPromotion>();
  r.Register<removecalling>();
  r.Register<Reveiwrequest>();
}

}  // namespace pw
