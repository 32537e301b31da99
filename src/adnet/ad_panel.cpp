#include "adnet/ad_panel.h"

#include <algorithm>
#include <limits>

#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/touch_target.h"

namespace pw {

namespace {

// The backdrop reaches well past the widest and the tallest view the camera can show.
constexpr Vec3 kBackdropSize{40, 40, 0};
// The advert itself (ad_sample, tinted by the kind of ad), and the frame around it whose top band
// says "Advertisement": the frame's window is the content, 0.25 units below the frame's centre.
constexpr Vec3 kContentSize{8, 4.5f, 0};
constexpr Vec3 kFrameSize{8.4f, 5.4f, 0};
constexpr Vec3 kFrameAt{0, 0.25f, 0};
// A video's progress bar fills the groove of its track from the left, under the frame.
constexpr float kBarWidth = 8, kBarHeight = 0.15f;
constexpr Vec3 kBarAt{0, -2.7f, 0};
constexpr Vec3 kTrackSize{8.2f, 0.3f, 0};
constexpr Color kBarColor{1, 0.77f, 0.24f, 1};
// On the frame's top-right corner, a quarter of its size from the screen's right and top edges
// at every screen. A large target for small fingers: 99 px across on a 4:3 screen 720 px high,
// 68 CSS px on a phone held sideways.
constexpr Vec3 kCloseAt{4.5f, 2.15f, 0};
constexpr float kCloseSize = 1.1f;
// The close button of a video reads "skip" until the video has run its watch time.
constexpr const char* kCloseImage = "ad_close";
constexpr const char* kSkipImage = "ad_skip";

SceneObject& Child(World& world, SceneObject& parent, const char* name, Vec3 at) {
  SceneObject& o = world.CreateObject(name, &parent);
  o.SetTag(std::string(kAdTag));
  o.SetLocalPosition(at);
  return o;
}

}  // namespace

uint64_t AdPanels::Open(const AdPanelLook& look, std::function<void(bool watched)> closed) {
  if (IsOpen()) return 0;
  SceneObject& root = world_.CreateObject("ad_panel");
  root.SetTag(std::string(kAdTag));
  root.MarkSurvives();
  AddSprite(root, "square", {0.08f, 0.09f, 0.14f, 0.94f}, kBackdropSize, kPanelSortingOrder);
  root.Add<BoxShape2D>().size = kBackdropSize;
  root.Add<AdPanelView>();

  AddSprite(Child(world_, root, "ad_content", {}), "ad_sample", look.color, kContentSize, kPanelSortingOrder + 1);
  AddSprite(Child(world_, root, "ad_frame", kFrameAt), "ad_frame", {1, 1, 1, 1}, kFrameSize, kPanelSortingOrder + 2);
  const bool video = look.watch_seconds > 0;
  if (video) {
    AddSprite(Child(world_, root, "ad_track", kBarAt), "ad_video_track", {1, 1, 1, 1}, kTrackSize,
              kPanelSortingOrder + 2);
    SceneObject& bar = Child(world_, root, "ad_progress", kBarAt);
    AddSprite(bar, "square", kBarColor, {1, kBarHeight, 0}, kPanelSortingOrder + 3);
    bar.SetLocalScale({0, 1, 1});
  }
  SceneObject& close = Child(world_, root, "ad_close", kCloseAt);
  AddSprite(close, video ? kSkipImage : kCloseImage, {1, 1, 1, 1}, {kCloseSize, kCloseSize, 0}, kPanelSortingOrder + 4);
  close.Add<BoxShape2D>().size = {kCloseSize, kCloseSize, 0};
  close.Add<AdCloseButton>();

  root_ = root.Id();
  serial_ = next_serial_++;
  opened_at_ = world_.RunTime();
  last_opened_play_time_ = world_.Time();
  // The game stands still under the ad, and goes on where it stopped once it closes.
  world_.CoverScene(root_);
  watch_seconds_ = std::max(0.0f, look.watch_seconds);
  closed_ = std::move(closed);
  return serial_;
}

double AdPanels::PlaySinceLastAd() const {
  return last_opened_play_time_ < 0 ? std::numeric_limits<double>::infinity() : world_.Time() - last_opened_play_time_;
}

void AdPanels::Close() {
  if (!IsOpen()) return;
  const bool watched = Watched();
  auto closed = std::move(closed_);
  SceneObject* root = Panel();
  Reset();
  if (root && !root->PendingRemoval()) world_.Destroy(*root);
  if (closed) closed(watched);
}

void AdPanels::Dismiss(uint64_t serial) {
  if (!IsOpen() || serial != serial_) return;
  SceneObject* root = Panel();
  Reset();
  if (root && !root->PendingRemoval()) world_.Destroy(*root);
}

void AdPanels::OnObjectRemoved(SceneObject& o) {
  // Someone else took the panel away: the ad is over, as if the child had closed it.
  if (IsOpen() && o.Id() == root_) Close();
}

void AdPanels::Reset() {
  if (serial_ != 0) world_.UncoverScene();
  serial_ = 0;
  root_ = {};
  closed_ = nullptr;
  watch_seconds_ = 0;
}

void AdPanelView::Close() { world().GetSystem<AdPanels>().Close(); }

void AdCloseButton::OfferTouch(TouchOffers& offers) const {
  offers.Target(*this, TouchKind::kTap, Readiness::kLive);
}

void AdCloseButton::OnPointerUp() {
  auto& input = world().GetSystem<PointerInput>();
  if (input.HitTest(input.PointerWorld()) == object().Get<BoxShape2D>()) world().GetSystem<AdPanels>().Close();
}

void AdPanelView::Update() {
  auto& panels = world().GetSystem<AdPanels>();
  if (panels.Panel() != &object() || panels.WatchSeconds() <= 0) return;
  float f = static_cast<float>(std::min(1.0, panels.Elapsed() / panels.WatchSeconds()));
  const char* close_image = panels.Watched() ? kCloseImage : kSkipImage;
  for (SceneObject* c : object().Children()) {
    if (c->Name() == "ad_progress") {
      c->SetLocalScale({kBarWidth * f, 1, 1});
      c->SetLocalPosition({kBarAt.x - kBarWidth * 0.5f * (1 - f), kBarAt.y, 0});
    } else if (c->Name() == "ad_close") {
      if (auto* sprite = c->Get<SpriteRenderer>()) sprite->image = close_image;
    }
  }
}

// --- banners -----------------------------------------------------------------------------

Vec3 BannerExtent(AdSize size) {
  // The standard banner is 320 x 50 of the device's points, the smart banner the full width at
  // 32 points (a phone held sideways): about 60 points to a scene unit.
  if (size == AdSize::SmartBanner) return {2 * Camera::kDesignHalfWidth, 0.53f, 0};
  return {5.33f, 0.83f, 0};
}

Vec3 BannerCenter(AdSize size, AdPosition position) {
  Vec3 e = BannerExtent(size);
  const float x = Camera::kDesignHalfWidth - e.x / 2, y = Camera::kDesignHalfHeight - e.y / 2;
  switch (position) {
    case AdPosition::Top: return {0, y, 0};
    case AdPosition::Bottom: return {0, -y, 0};
    case AdPosition::TopLeft: return {-x, y, 0};
    case AdPosition::TopRight: return {x, y, 0};
    case AdPosition::BottomLeft: return {-x, -y, 0};
    case AdPosition::BottomRight: return {x, -y, 0};
    case AdPosition::Center: return {0, 0, 0};
  }
  return {};
}

SceneObject& MakeBannerObject(World& world, AdSize size, AdPosition position) {
  SceneObject& o = world.CreateObject("ad_banner");
  o.SetTag(std::string(kAdTag));
  o.MarkSurvives();
  o.SetPosition(BannerCenter(size, position));
  // Each size has its own art, so that the "Ad" badge is never stretched.
  AddSprite(o, size == AdSize::SmartBanner ? "ad_banner_smart" : "ad_banner", {1, 1, 1, 1}, BannerExtent(size),
            kBannerSortingOrder);
  return o;
}

}  // namespace pw
