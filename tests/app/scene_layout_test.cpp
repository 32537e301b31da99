// Targets for small fingers, clear of the ads, in every scene file: each scene in scenes/ is played
// on its own twice (ads that never fill), once left alone for a while and once by the built-in
// player until it leaves the scene, so the bars and buttons that come in only after a tap are seen
// too. It is looked at every frame, at
// 4:3, 16:9 and 21:9 (720 px high), and on a phone held sideways (667 x 375 CSS px). Every live
// target the game lists at that screen (touch_target.h), at rest, is measured in screen pixels
// through the camera at that size, since a scene unit is 90 px at 4:3 but 120 px at 16:9 and 21:9,
// and 62.5 CSS px on the phone. It must be
//   - at least 96 px across each way on the screens 720 px high (twice the 48 px a finger needs),
//     and 64 CSS px on the phone;
//   - at least half the smaller one's size from every other live target (a 96 px button keeps
//     48 px of space around it);
//   - clear of the banner strips: x in [-2.7, 2.7] below y = -2.1 and above y = 2.1, and the strip a
//     banner takes at the screen's own top and bottom edge;
//   - wholly on the screen, with a quarter of its size to spare from every edge.
// Scenes added later are walked the same way; the garage also with all it keeps. The grown-ups'
// gate and the ad lie over a scene: they are weighed the same way, opened over one.
// The art a stage needs (the stand the bicycle is mended on, the podium, the belts) lies clear of
// the same banner strips at every aspect, for its whole first seconds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "adnet/ad_options.h"
#include "adnet/ad_panel.h"
#include "players/autoplay.h"
#include "players/child.h"
#include "effects/home_hold.h"
#include "app/components.h"
#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/hold_control.h"
#include "platform/input.h"
#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/touch_target.h"
#include "platform/world.h"
#include "shell/garage.h"
#include "shell/parental_gate.h"
#include "shell/scene_table.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

namespace fs = std::filesystem;
using testing::kStep;

constexpr float kSpacingShare = 0.5f;  // of the smaller neighbour's size, as space between them
constexpr float kStripHalfWidth = 2.7f, kStripEdge = 2.1f;
constexpr float kEdgeBanner = 0.9f;   // height of a banner laid against the screen's edge
constexpr float kEdgeShare = 0.25f;   // of a target's smaller size, kept between it and the screen's edge
constexpr double kWatchSeconds = 14;  // left alone: long enough for every scene's first targets
constexpr double kPlaySeconds = 240;  // played: far longer than any stage takes the player
// A target counts as at rest once it has stood still for two frames: its box has not moved and
// has not grown or shrunk faster than a button's slow pulse (a pop-in from nothing is not at rest).
// Two frames, not more: the player taps a style the moment the style bar shows.
constexpr double kRest = 2 * kStep;
constexpr float kStill = 1e-4f;        // scene units the centre may move in a frame
constexpr float kSlowGrowth = 0.005f;  // scene units the box may grow or shrink in a frame

struct Rect {
  float x0, y0, x1, y1;
  float W() const { return x1 - x0; }
  float H() const { return y1 - y0; }
  float Size() const { return std::min(W(), H()); }
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The space between two rectangles (0 when they touch or overlap).
float Distance(const Rect& a, const Rect& b) {
  float gx = std::max({0.0f, b.x0 - a.x1, a.x0 - b.x1});
  float gy = std::max({0.0f, b.y0 - a.y1, a.y0 - b.y1});
  return std::sqrt(gx * gx + gy * gy);
}

Rect Bounds(const BoxShape2D& shape) {
  WorldBox2D b = shape.WorldBox();
  float ex = std::fabs(b.half_x.x) + std::fabs(b.half_y.x),
        ey = std::fabs(b.half_x.y) + std::fabs(b.half_y.y);
  return {b.center.x - ex, b.center.y - ey, b.center.x + ex, b.center.y + ey};
}

bool UnderAnAdOrGate(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (p->Tag() == kAdTag || p->Name() == "parental_gate") return true;
  return false;
}

struct Aspect {
  const char* name;
  int w, h;
  float min_px;  // a target's least size each way, in this screen's pixels
};
constexpr Aspect kAspects[] = {
    {"4:3", 960, 720, 96}, {"16:9", 1280, 720, 96}, {"21:9", 1680, 720, 96}, {"667x375", 667, 375, 64}};

// The rectangles a banner may take at this aspect: the strips the scenes keep clear, and a strip
// at the very top and bottom of the screen.
std::vector<Rect> BannerStrips(const Camera& camera) {
  const float hh = camera.HalfHeight();
  return {{-kStripHalfWidth, -100, kStripHalfWidth, -kStripEdge},
          {-kStripHalfWidth, kStripEdge, kStripHalfWidth, 100},
          {-kStripHalfWidth, -hh, kStripHalfWidth, -hh + kEdgeBanner},
          {-kStripHalfWidth, hh - kEdgeBanner, kStripHalfWidth, hh}};
}

// The rectangle as the camera draws it on this screen, in pixels (y still growing upwards).
Rect OnScreen(const Rect& r, const Camera& camera) {
  const float ppu = camera.PixelsPerUnit();
  return {r.x0 * ppu, r.y0 * ppu, r.x1 * ppu, r.y1 * ppu};
}

std::string Show(const Rect& r) {
  std::ostringstream s;
  s.precision(3);
  s << "[" << r.x0 << ", " << r.y0 << " .. " << r.x1 << ", " << r.y1 << "]";
  return s.str();
}

// What is wrong with one target on its own at this screen, once per fault: too small, under a
// banner, not wholly on the screen or too near its edge.
void WeighAlone(const std::string& name, const Rect& r, const Aspect& a, std::map<std::string, std::string>& once) {
  Camera camera;
  camera.screen_w = a.w;
  camera.screen_h = a.h;
  const float hw = camera.HalfWidth(), hh = camera.HalfHeight();
  const Rect px = OnScreen(r, camera);
  if (px.W() + 0.01f < a.min_px || px.H() + 0.01f < a.min_px)
    once[std::string("small ") + a.name + name] = std::string("at ") + a.name + " " + name + " is " +
                                                  std::to_string(int(px.W())) + " x " + std::to_string(int(px.H())) +
                                                  " px " + Show(r) + ", under " + std::to_string(int(a.min_px)) +
                                                  " px across";
  for (const Rect& strip : BannerStrips(camera))
    if (Overlap(r, strip))
      once[std::string("banner ") + a.name + name] =
          std::string("at ") + a.name + " " + name + " " + Show(r) + " lies under a banner " + Show(strip);
  if (r.x0 < -hw || r.x1 > hw || r.y0 < -hh || r.y1 > hh)
    once[std::string("off ") + a.name + name] =
        std::string("at ") + a.name + " " + name + " " + Show(r) + " is not wholly on the screen";
  else if (const float m = kEdgeShare * r.Size() - 0.001f;
           r.x0 - m < -hw || r.x1 + m > hw || r.y0 - m < -hh || r.y1 + m > hh)
    once[std::string("edge ") + a.name + name] =
        std::string("at ") + a.name + " " + name + " " + Show(r) + " is nearer the screen's edge than a quarter of its size";
}

// A world of the game's classes with the scene table of `file`'s folder and no ads at all: only
// the scene's own objects lie on the screen.
struct LayoutWorld {
  explicit LayoutWorld(const fs::path& file) {
    app::RegisterComponents(registry);
    world.echo_log = false;
    world.scenes().SetRegistry(&registry);
    world.scenes().SetSceneTable(GameSceneTable(file.parent_path().string()));
    AdNetworkOptions no_ads;
    no_ads.fill = 0;
    no_ads.video_ready = false;
    ConfigureAdNetworks(world, no_ads);
  }
  ComponentRegistry registry;
  World world;
};

enum class Play { kAlone, kByThePlayer, kByTheChild };

const char* Words(Play play) {
  return play == Play::kAlone ? "left alone" : play == Play::kByThePlayer ? "played" : "played by the child";
}

// How long nothing may happen while something waits for the child before a hint shows.
constexpr double kHintWithin = 3;

// The looks and hints of a frame, at 16:9: every listed target looks live; every object that makes
// a target, looks live and lies on the screen with nothing over it is listed (or busy answering
// the last press); and a target that waits for the child, with no finger down, gets a hint within
// kHintWithin s (the way home and the ways out of the game are not waiting for the child).
void LookAndHints(World& world, const Camera& camera, bool hints_owed, double& idle_since,
                  std::map<std::string, std::string>& once) {
  const std::vector<TouchTarget> targets = TouchTargets(world, camera);
  const Area view = ViewOf(camera);
  const PointerInput& pointer = world.GetSystem<PointerInput>();
  bool waiting = false, hinted = false;
  for (const TouchTarget& t : targets) {
    if (UnderAnAdOrGate(*t.object)) continue;
    if (!LooksLive(*t.object))
      once["dim " + t.object->Name()] = t.object->Name() + " is listed as live but looks dimmed or faded";
    if (t.leaves || t.object->Get<HomeHold>()) continue;
    waiting = true;
    hinted = hinted || t.hinted;
  }
  world.objects().ForEachObject([&](SceneObject& o) {
    if (!o.ActiveInHierarchy() || o.PendingRemoval() || UnderAnAdOrGate(o) || !LooksLive(o)) return;
    const auto readiness = TargetReadiness(o);
    const auto* shape = o.Get<BoxShape2D>();
    if (!readiness || *readiness == Readiness::kBusy || !shape || TargetOf(targets, &o)) return;
    if (!view.Contains(AreaOf(*shape))) return;
    if (const BoxShape2D* hit = pointer.HitTest(shape->WorldBox().center); hit && hit != shape) return;  // covered
    once["lies " + o.Name()] = o.Name() + " looks live but a press on it does nothing now";
  });
  const double now = world.RunTime();
  if (pointer.PointerDown() || !waiting || hinted) idle_since = now;
  if (hints_owed && now - idle_since > kHintWithin + 1e-6)
    once.try_emplace("hint", "at " + std::to_string(now) + " s something waits for the child and no hint shows after " +
                                 std::to_string(int(kHintWithin)) + " s of nothing happening");
}

// Plays one scene file and collects what is wrong with its live targets, once per fault. It stops
// when the scene loads another (a splash, a finished stage): that one is checked on its own.
// The screens that wait for a grown-up (the parents' notice, the parents' corner) owe the child no
// hint, nor does the garage, where nothing waits: its bicycles are there to be played with.
bool OwesHints(const fs::path& file) {
  const std::string name = file.filename().string();
  return name != "00_splash.json" && name != "parents.json" && name != "garage.json";
}

std::vector<std::string> Check(const fs::path& file, Play play = Play::kAlone,
                               const std::function<void(World&)>& keep = {}) {
  LayoutWorld layout(file);
  World& world = layout.world;
  if (keep) world.Run([&] { keep(world); });
  std::vector<std::string> faults;
  if (std::string refusal = world.scenes().LoadSceneNow(file.string()); !refusal.empty())
    return {"refused: " + refusal};

  Camera player_view;  // the players look at a 16:9 screen
  std::optional<app::Autoplay> player;
  std::optional<app::ChildPlayer> child;
  if (play == Play::kByThePlayer) player.emplace(world, player_view, 1);
  if (play == Play::kByTheChild) child.emplace(world, player_view, 5);
  const double watch = play == Play::kAlone ? kWatchSeconds : kPlaySeconds;
  double idle_since = 0;  // run time of the last finger down, or of the last hint seen

  std::map<std::string, std::string> once;  // one line per fault, the first time it is seen
  struct Seen {
    Rect box;  // in the world, as a moving bar carries it
    double still_since;
  };
  std::map<const SceneObject*, Seen> last_seen;
  int looked = 0;
  std::string scene;
  while (world.RunTime() < watch && !world.QuitRequested()) {
    if (player) player->BeforeStep();
    if (child) child->BeforeStep();
    world.Step(kStep);
    if (scene.empty()) scene = world.scenes().SceneName();
    if (world.scenes().SceneName() != scene) break;
    LookAndHints(world, player_view, OwesHints(file), idle_since, once);
    struct Target {
      const SceneObject* o;
      Rect r;
      std::vector<const Aspect*> aspects;  // where the game lists it
    };
    // What the game lists at each aspect; a target is weighed at the aspects that show it.
    std::map<const SceneObject*, std::vector<const Aspect*>> listed;
    for (const Aspect& a : kAspects) {
      Camera camera;
      camera.screen_w = a.w;
      camera.screen_h = a.h;
      for (const TouchTarget& t : TouchTargets(world, camera))
        if (!UnderAnAdOrGate(*t.object)) listed[t.object].push_back(&a);
    }
    std::vector<Target> targets;
    std::map<const SceneObject*, Seen> seen;
    const PointerInput& pointer = world.GetSystem<PointerInput>();
    for (auto& [o, aspects] : listed) {
      // In the finger's hand: a dragged tool is where the finger takes it, a pressed button grows
      // for as long as it is held. It is weighed once it is let go.
      if (pointer.PointerDown() && o->Get<BoxShape2D>()->Contains(pointer.PointerWorld())) continue;
      const Rect box = Bounds(*o->Get<BoxShape2D>());
      auto before = last_seen.find(o);
      bool moved = before == last_seen.end();
      if (!moved) {
        const Rect& b = before->second.box;
        moved = std::fabs((b.x0 + b.x1) - (box.x0 + box.x1)) * 0.5f +
                        std::fabs((b.y0 + b.y1) - (box.y0 + box.y1)) * 0.5f >
                    kStill ||
                std::fabs(b.W() - box.W()) > kSlowGrowth || std::fabs(b.H() - box.H()) > kSlowGrowth;
      }
      Seen& now = seen[o] = {box, moved ? world.RunTime() : before->second.still_since};
      // On its way in (a tween): looked at once it has stood still.
      if (world.RunTime() - now.still_since + 1e-6 < kRest) continue;
      targets.push_back({o, box, aspects});
    }
    last_seen = std::move(seen);
    looked += !targets.empty();
    for (const Aspect& a : kAspects) {
      Camera camera;
      camera.screen_w = a.w;
      camera.screen_h = a.h;
      // Out of sight (waiting to come in): not listed, so not live at this aspect.
      auto in_sight = [&](const Target& t) {
        return std::find(t.aspects.begin(), t.aspects.end(), &a) != t.aspects.end();
      };
      for (const Target& t : targets) {
        if (!in_sight(t)) continue;
        const std::string& name = t.o->Name();
        const Rect px = OnScreen(t.r, camera);
        WeighAlone(name, t.r, a, once);
        for (const Target& u : targets) {
          if (!(t.o < u.o) || !in_sight(u)) continue;
          const Rect upx = OnScreen(u.r, camera);
          const float need = kSpacingShare * std::min(px.Size(), upx.Size()), gap = Distance(px, upx);
          if (gap + 0.01f < need)
            once[std::string("close ") + a.name + name + "|" + u.o->Name()] =
                std::string("at ") + a.name + " " + name + " " + Show(t.r) + " and " + u.o->Name() + " " +
                Show(u.r) + " are " + std::to_string(int(gap)) + " px apart, less than half a target (" +
                std::to_string(int(std::ceil(need))) + " px)";
        }
      }
    }
  }

  for (auto& [key, line] : once) faults.push_back(line);
  if (looked == 0) faults.push_back("(no live target came to rest in " + std::to_string(int(watch)) + " s)");
  return faults;
}

// A hand that knows nothing but what the game lists and where its hints point: a hinted tap is
// tapped, a hinted hold held a moment, a hinted drag drawn to its goal's middle; with no hint it
// waits. Returns the game seconds the scene took until it loaded another, or -1 after `limit`.
double FollowTheHints(const fs::path& file, double limit, int& presses) {
  LayoutWorld layout(file);
  World& world = layout.world;
  if (!world.scenes().LoadSceneNow(file.string()).empty()) return -1;
  const std::string scene = world.scenes().SceneName();
  Camera camera;
  auto& input = world.GetSystem<PointerInput>();
  auto step = [&](int frames) {
    for (int k = 0; k < frames && world.scenes().SceneName() == scene; ++k) world.Step(kStep);
  };
  presses = 0;
  while (world.scenes().SceneName() == scene && world.Time() < limit && !world.QuitRequested()) {
    const std::vector<TouchTarget> targets = TouchTargets(world, camera);
    const TouchTarget* hinted = nullptr;
    for (const TouchTarget& t : targets)
      if (t.hinted && !t.leaves && !t.object->Get<HomeHold>()) hinted = &t;
    if (!hinted) {
      step(1);
      continue;
    }
    ++presses;
    const Vec3 from = hinted->middle;
    input.Press(1, from);
    if (hinted->kind == TouchKind::kDrag && hinted->goal) {
      const Vec3 to = hinted->goal->Middle() + (from - hinted->object->Position());
      for (int k = 1; k <= 30; ++k) {
        step(1);
        input.Move(1, from + (to - from) * (k / 30.0f));
      }
    } else {
      step(hinted->kind == TouchKind::kTap ? 3 : 21);
    }
    input.Release(1, world.GetSystem<PointerInput>().PointerWorld());
    step(1);
  }
  return world.scenes().SceneName() != scene ? world.Time() : -1;
}

// Every stage can be finished by pressing only what the hints point at.
TEST(SceneLayout, FollowingOnlyTheHintsFinishesEveryStage) {
  for (const char* file : {"03_metal_delivery.json", "04_compress.json", "05_melting.json", "06_shaping.json",
                           "07_freezing.json", "08_assembly.json", "09_repairing.json", "10_painting.json"}) {
    SCOPED_TRACE(file);
    int presses = 0;
    const double took = FollowTheHints(fs::path(PEDALWORKS_SOURCE_DIR) / "scenes" / file, 400, presses);
    EXPECT_GT(took, 0) << "not done after 400 s and " << presses << " presses on hints";
  }
}

// The named art of a scene file that lies under a banner strip at some aspect, once per object,
// looked at every frame of its first seconds (left alone); an object that is missing is a fault.
std::vector<std::string> CoveredArt(const fs::path& file, const std::vector<std::string>& names) {
  LayoutWorld layout(file);
  World& world = layout.world;
  if (std::string refusal = world.scenes().LoadSceneNow(file.string()); !refusal.empty()) return {"refused: " + refusal};
  std::map<std::string, std::string> once;
  const std::string scene = world.scenes().SceneName();
  for (int frame = 0; world.RunTime() < 3 && !world.QuitRequested() && world.scenes().SceneName() == scene; ++frame) {
    for (const std::string& name : names) {
      const SceneObject* o = world.objects().Find(name);
      const SpriteRenderer* sprite = o ? o->Get<SpriteRenderer>() : nullptr;
      if (!sprite) {
        once[name] = name + " is not a sprite of the scene";
        continue;
      }
      const auto b = sprite->WorldBounds();
      const Rect r{b.min.x, b.min.y, b.max.x, b.max.y};
      for (const Aspect& a : kAspects) {
        Camera camera;
        camera.screen_w = a.w;
        camera.screen_h = a.h;
        for (const Rect& strip : BannerStrips(camera))
          if (Overlap(r, strip))
            once.try_emplace(name, std::string("at ") + a.name + " " + name + " " + Show(r) + " lies under a banner " +
                                       Show(strip));
      }
    }
    world.Step(kStep);
  }
  std::vector<std::string> faults;
  for (auto& [name, line] : once) faults.push_back(line);
  return faults;
}

TEST(SceneLayout, TheArtAStageNeedsIsClearOfTheBanners) {
  struct Case {
    const char* file;
    std::vector<std::string> art;
  };
  const Case cases[] = {
      {"03_metal_delivery.json", {"belt", "w1", "w2"}},
      {"04_compress.json", {"bar1"}},
      {"05_melting.json", {"bar1"}},
      {"06_shaping.json", {"bar1"}},
      {"07_freezing.json", {"bar1"}},
      {"08_assembly.json", {"stand"}},
      {"09_repairing.json", {"stand", "bike", "wheel_back", "wheel_front", "rct2"}},
      {"10_painting.json", {"bike", "wheel_back", "wheel_front"}},
      {"11_end.json", {"podium", "bike", "wheel_back", "wheel_front"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> faults = CoveredArt(fs::path(PEDALWORKS_SOURCE_DIR) / "scenes" / c.file, c.art);
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << all;
  }
}

// The art check itself: the fixture's button under the banner is caught as art, the good one not.
TEST(SceneLayout, TheArtCheckFindsArtUnderABanner) {
  std::vector<std::string> faults =
      CoveredArt(fs::path(PEDALWORKS_SOURCE_DIR) / "tests/fixtures/layout/faults.json", {"under_banner", "good"});
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_NE(faults[0].find("under_banner"), std::string::npos) << faults[0];
  EXPECT_NE(faults[0].find("under a banner"), std::string::npos) << faults[0];
  EXPECT_EQ(CoveredArt(fs::path(PEDALWORKS_SOURCE_DIR) / "tests/fixtures/layout/faults.json", {"no_such_art"}).size(), 1u);
}

TEST(SceneLayout, EveryLiveTargetIsLargeApartOnScreenAndClearOfTheBanners) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(PEDALWORKS_SOURCE_DIR) / "scenes"))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 6u);
  for (const fs::path& file : files)
    for (Play play : {Play::kAlone, Play::kByThePlayer, Play::kByTheChild}) {
      SCOPED_TRACE(file.filename().string() + ", " + Words(play));
      std::vector<std::string> faults = Check(file, play);
      // A scene with nothing to press in its first seconds (the loading screen) has nothing to check.
      std::erase_if(faults, [](const std::string& f) { return f.starts_with("(no live target"); });
      std::string all;
      for (const std::string& f : faults) all += "\n  " + f;
      EXPECT_TRUE(faults.empty()) << all;
    }
}

// The garage with what it keeps at most: twelve bicycles, the newest rolling in.
TEST(SceneLayout, AFullGarageKeepsItsTargetsLargeApartAndClearOfTheBanners) {
  for (Play play : {Play::kAlone, Play::kByThePlayer}) {
    SCOPED_TRACE(play == Play::kAlone ? "left alone" : "played");
    std::vector<std::string> faults =
        Check(fs::path(PEDALWORKS_SOURCE_DIR) / "scenes/garage.json", play, [](World& world) {
          for (int k = 0; k < static_cast<int>(kGarageSize); ++k)
            KeepBicycle(world, {.tyres = k % 5 + 1, .bottles = k % 5 + 1, .cycles = k % 8, .styles = k % 8});
        });
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << all;
  }
}

// The grown-ups' gate and the ad, each opened over a scene: every target the game lists while it is
// up (its keys and close) is weighed at every screen as the scene's own are, apart from each other
// as well, for the first seconds it stands.
TEST(SceneLayout, TheGateAndTheAdKeepTheirTargetsLargeApartAndOnScreen) {
  auto gate = [](World& world) {
    Component* asker = nullptr;
    world.objects().ForEachObject([&](SceneObject& o) {
      if (!asker) asker = o.Get<TapButton>();
    });
    ASSERT_NE(asker, nullptr) << "no button in the scene to ask the gate";
    ASSERT_NE(ParentalGate::Ask(*asker, "the layout", [] {}), nullptr);
  };
  auto ad = [](float watch_seconds) {
    return [watch_seconds](World& world) {
      ASSERT_NE(world.GetSystem<AdPanels>().Open({watch_seconds, {1, 1, 1, 1}}, {}), 0u);
    };
  };
  const std::vector<std::string> keys = {"gate_key1", "gate_key2", "gate_key3", "gate_key4", "gate_key5",
                                         "gate_key6", "gate_key7", "gate_key8", "gate_key9", "gate_close"};
  struct Case {
    const char* what;
    const char* file;
    std::function<void(World&)> open;
    std::vector<std::string> listed;  // what the game must list while it stands
  };
  const Case cases[] = {
      {"the gate over the menu", "01_main_menu.json", gate, keys},
      {"the gate over the crane", "03_metal_delivery.json", gate, keys},
      {"the gate over the parents' corner", "parents.json", gate, keys},
      {"an ad over a stage", "04_compress.json", ad(0), {"ad_close"}},
      {"a video ad, its close reading skip", "05_melting.json", ad(5), {"ad_close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LayoutWorld layout(fs::path(PEDALWORKS_SOURCE_DIR) / "scenes" / c.file);
    World& world = layout.world;
    ASSERT_EQ(world.scenes().LoadSceneNow((fs::path(PEDALWORKS_SOURCE_DIR) / "scenes" / c.file).string()), "");
    world.Step(kStep);
    world.Run([&] { c.open(world); });
    std::map<std::string, std::string> once;
    for (int frame = 0; frame < 120; ++frame) {
      world.Step(kStep);
      for (const Aspect& a : kAspects) {
        Camera camera;
        camera.screen_w = a.w;
        camera.screen_h = a.h;
        std::vector<const TouchTarget*> over;
        const std::vector<TouchTarget> targets = TouchTargets(world, camera);
        for (const TouchTarget& t : targets)
          if (UnderAnAdOrGate(*t.object)) over.push_back(&t);
        for (const std::string& name : c.listed)
          if (std::none_of(over.begin(), over.end(), [&](const TouchTarget* t) { return t->object->Name() == name; }))
            once[std::string("missing ") + a.name + name] = std::string("at ") + a.name + " " + name + " is not listed";
        for (const TouchTarget* t : over) {
          const Rect r = Bounds(*t->object->Get<BoxShape2D>());
          WeighAlone(t->object->Name(), r, a, once);
          for (const TouchTarget* u : over) {
            if (!(t->object < u->object)) continue;
            const Rect u_r = Bounds(*u->object->Get<BoxShape2D>());
            if (Distance(r, u_r) + 1e-4f < kSpacingShare * std::min(r.Size(), u_r.Size()))
              once[std::string("close ") + a.name + t->object->Name() + "|" + u->object->Name()] =
                  std::string("at ") + a.name + " " + t->object->Name() + " " + Show(r) + " and " +
                  u->object->Name() + " " + Show(u_r) + " are less than half a target apart";
          }
        }
      }
    }
    std::string all;
    for (auto& [key, line] : once) all += "\n  " + line;
    EXPECT_TRUE(once.empty()) << all;
  }
}

// The checker itself: a fixture scene with one fault of each kind is caught.
TEST(SceneLayout, TheCheckFindsSmallCloseCoveredAndOffScreenTargets) {
  std::vector<std::string> faults =
      Check(fs::path(PEDALWORKS_SOURCE_DIR) / "tests/fixtures/layout/faults.json");
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  // Whether one fault line holds every one of the words.
  auto found = [&](std::initializer_list<std::string_view> words) {
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
      return std::all_of(words.begin(), words.end(),
                         [&](std::string_view w) { return f.find(w) != std::string::npos; });
    });
  };
  EXPECT_TRUE(found({"at 16:9 tiny", "under 96 px"})) << all;
  EXPECT_TRUE(found({"at 4:3", "left_twin", "right_twin", "less than half a target"})) << all;
  EXPECT_TRUE(found({"at 4:3 narrow_only", "under 96 px"})) << "0.9 units is 81 px at 4:3\n" << all;
  EXPECT_TRUE(found({"at 667x375 narrow_only", "under 64 px"})) << "0.9 units is 56 CSS px on the phone\n" << all;
  EXPECT_FALSE(found({"at 16:9 narrow_only", ""})) << "0.9 units is 108 px at 16:9\n" << all;
  EXPECT_TRUE(found({"under_banner", "under a banner"})) << all;
  EXPECT_TRUE(found({"at 16:9 far_right", "not wholly on the screen"})) << all;
  EXPECT_FALSE(found({"at 21:9 far_right", "not wholly"})) << "the wide screen shows it\n" << all;
  EXPECT_FALSE(found({"good", ""})) << "half a target apart is enough\n" << all;
  EXPECT_FALSE(found({"disabled", ""})) << "a disabled button is not live\n" << all;
}

}  // namespace
}  // namespace pw
