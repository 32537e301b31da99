#pragma once
// The full-screen panel in which the simulated networks show an interstitial or a video, and the
// banner strips they draw.
//
// A panel is a small tree of scene objects made when an ad is shown and removed when it closes:
//   ad_panel     backdrop over the whole view; its box takes every press, so the game under it
//                gets no taps while the ad is up
//     ad_content the advertisement itself (a sample advert tinted by the kind of ad)
//     ad_frame   the frame around it, labelled "AD" and "Advertisement" so no one takes it for
//                a part of the game
//     ad_track, ad_progress  a track and a bar that fills while a video plays (videos only)
//     ad_close   the close button (a TapButton calling "Close" on ad_panel): an X, or for a video
//                a skip sign until it has run its watch time
// Each carries the tag "advertisement" and a sorting order above anything a scene uses. The tree
// is marked to survive scene loads, and since it exists only while the ad is shown, it survives
// only then. At most one panel is open at a time; a network asked to show while one is up fails
// that show. While a panel is open it covers the game (World::CoverScene): the scene under it
// stands still until it closes.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/math.h"
#include "platform/world.h"

namespace pw {

inline constexpr std::string_view kAdTag = "advertisement";
inline constexpr int kBannerSortingOrder = 29000;  // above the scenes, under a panel
inline constexpr int kPanelSortingOrder = 30000;   // the panel's children go a few above

struct AdPanelLook {
  float watch_seconds;  // how long it must stay up to count as watched to the end; 0: at once
  Color color;          // of the ad_content sprite
};

class AdPanels : public System {
 public:
  explicit AdPanels(World& world) : world_(world) {}

  // Opens a panel. `closed` is called once when the child closes it (or something removes it),
  // told whether it stayed up for its watch time. Returns 0 while another panel is open, else the
  // panel's serial for Dismiss.
  uint64_t Open(const AdPanelLook& look, std::function<void(bool watched)> closed);
  // The close button: removes the panel and tells its owner.
  void Close();
  // The owner withdrew the ad (it was destroyed): removes that panel without telling anyone.
  void Dismiss(uint64_t serial);

  bool IsOpen() const { return serial_ != 0; }
  SceneObject* Panel() const { return world_.objects().Get(root_); }
  // Game seconds the open panel has been up, and whether its watch time is over.
  // (The panel runs on the world's RunTime: game time stands still under it.)
  double Elapsed() const { return IsOpen() ? world_.RunTime() - opened_at_ : 0; }
  bool Watched() const { return IsOpen() && Elapsed() + 1e-5 >= watch_seconds_; }
  float WatchSeconds() const { return watch_seconds_; }
  // Seconds of play (game time) since the last panel opened; infinity before the first. Game time
  // stands still under a panel, so this is also the play since it closed.
  double PlaySinceLastAd() const;
  // Whether a full-screen ad may open now under a frequency cap of `cap` seconds of play (0: none).
  bool CapAllows(float cap) const { return cap <= 0 || PlaySinceLastAd() + 1e-5 >= cap; }

  void OnObjectRemoved(SceneObject& o) override;

 private:
  void Reset();

  World& world_;
  ObjectId root_;
  uint64_t serial_ = 0, next_serial_ = 1;
  double opened_at_ = 0;              // RunTime
  double last_opened_play_time_ = -1;  // game time; < 0 before the first panel
  float watch_seconds_ = 0;
  std::function<void(bool)> closed_;
};

// The network's own close button. It is not one of the game's tap buttons (a close counts no tap
// and leaves the game state alone): a press on it that is let go over it closes the panel.
class AdCloseButton : public Component {
 public:
  PW_COMPONENT(AdCloseButton)
  static void Bind(ClassBuilder<AdCloseButton>&) {}
  void OnPointerUp() override;
  // A tap, live while the panel is up.
  void OfferTouch(TouchOffers& offers) const override;
};

// The component on ad_panel: the close button's handler, and the progress bar of a video.
class AdPanelView : public Component {
 public:
  PW_COMPONENT(AdPanelView)
  static void Bind(ClassBuilder<AdPanelView>& c) { c.Handler("Close", &AdPanelView::Close); }
  void Close();
  void Update() override;
};

// Banner sizes and positions of the display network.
enum class AdSize { Banner, SmartBanner };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// Scene units: the standard banner, and the smart banner across the whole design width.
Vec3 BannerExtent(AdSize size);
// The banner's centre in the world, laid against the edges of the design area.
Vec3 BannerCenter(AdSize size, AdPosition position);
// Makes a banner strip (tag "advertisement", surviving loads), a sample advert with its "Ad"
// badge, and returns it.
SceneObject& MakeBannerObject(World& world, AdSize size, AdPosition position);

}  // namespace pw
