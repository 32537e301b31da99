// Targets for small fingers, clear of the ads, in every scene file: each scene in scenes/ is played
// on its own for a while (no input, ads that never fill) and looked at every quarter second, at
// 4:3, 16:9 and 21:9 (720 px high). Every live target (an enabled tap button, a hold control or a
// drag tool, shown and at rest) must be
//   - at least 0.8 scene units across each way (96 px at 720 p);
//   - at least half a target (0.4 units) from every other live target;
//   - clear of the banner strips: x in [-2.7, 2.7] below y = -2.1 and above y = 2.1, and the strip a
//     banner takes at the screen's own top and bottom edge;
//   - wholly on the screen.
// Scenes added later are walked the same way.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/components.h"
#include "platform/ad_options.h"
#include "platform/ad_panel.h"
#include "platform/box_shape.h"
#include "platform/camera.h"
#include "platform/hold_control.h"
#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/tap_button.h"
#include "platform/world.h"
#include "shell/scene_table.h"
#include "support/world_fixture.h"

namespace pw {
namespace {

namespace fs = std::filesystem;
using testing::kStep;

constexpr float kMinTarget = 0.8f;    // scene units: 96 px at 720 p on a 16:9 screen
constexpr float kMinSpacing = 0.4f;   // half a target
constexpr float kStripHalfWidth = 2.7f, kStripEdge = 2.1f;
constexpr float kEdgeBanner = 0.9f;   // height of a banner laid against the screen's edge
constexpr double kWatchSeconds = 14;  // long enough for every scene's first targets to come in
constexpr double kLook = 0.25;

struct Rect {
  float x0, y0, x1, y1;
  float W() const { return x1 - x0; }
  float H() const { return y1 - y0; }
};

bool Overlap(const Rect& a, const Rect& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// The space between two rectangles (0 when they touch or overlap).
float Distance(const Rect& a, const Rect& b) {
  float gx = std::max({0.0f, b.x0 - a.x1, a.x0 - b.x1});
  float gy = std::max({0.0f, b.y0 - a.y1, a.y0 - b.y1});
  return std::sqrt(gx * gx + gy * gy);
}

Rect Bounds(const BoxShape2D& shape) {
  WorldBox2D b = shape.WorldBox();
  float ex = std::fabs(b.half_x.x) + std::fabs(b.half_y.x), ey = std::fabs(b.half_x.y) + std::fabs(b.half_y.y);
  return {b.center.x - ex, b.center.y - ey, b.center.x + ex, b.center.y + ey};
}

bool UnderAnAdOrGate(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->Parent())
    if (p->Tag() == kAdTag || p->Name() == "parental_gate") return true;
  return false;
}

bool Shown(const SceneObject& o) {
  const Mat4& m = o.WorldMatrix();
  if (std::fabs(m.m[0] * m.m[5] - m.m[1] * m.m[4]) < 1e-4f) return false;
  if (const auto* sprite = o.Get<SpriteRenderer>()) return sprite->shown && sprite->color.a > 0.05f;
  return true;
}

// A target the child can use now: what a finger can press and something answers.
bool Live(const SceneObject& o) {
  if (!o.ActiveInHierarchy() || o.PendingRemoval() || UnderAnAdOrGate(o) || !Shown(o)) return false;
  const auto* shape = o.Get<BoxShape2D>();
  if (!shape || !shape->enabled || shape->trigger) return false;
  if (const auto* button = o.Get<TapButton>()) return button->enabled;
  if (o.Get<HoldControl>()) return true;
  for (const auto& c : o.Components())
    if (std::string_view(c->Class().name).find("Drag") != std::string_view::npos) return true;
  return false;
}

struct Aspect {
  const char* name;
  int w, h;
};
constexpr Aspect kAspects[] = {{"4:3", 960, 720}, {"16:9", 1280, 720}, {"21:9", 1680, 720}};

// The rectangles a banner may take at this aspect: the strips the scenes keep clear, and a strip
// at the very top and bottom of the screen.
std::vector<Rect> BannerStrips(const Camera& camera) {
  const float hh = camera.HalfHeight();
  return {{-kStripHalfWidth, -100, kStripHalfWidth, -kStripEdge},
          {-kStripHalfWidth, kStripEdge, kStripHalfWidth, 100},
          {-kStripHalfWidth, -hh, kStripHalfWidth, -hh + kEdgeBanner},
          {-kStripHalfWidth, hh - kEdgeBanner, kStripHalfWidth, hh}};
}

std::string Show(const Rect& r) {
  std::ostringstream s;
  s.precision(3);
  s << "[" << r.x0 << ", " << r.y0 << " .. " << r.x1 << ", " << r.y1 << "]";
  return s.str();
}

// Plays one scene file and collects what is wrong with its live targets, once per fault.
std::vector<std::string> Check(const fs::path& file) {
  ComponentRegistry registry;
  app::RegisterComponents(registry);
  World world;
  world.echo_log = false;
  world.SetRegistry(&registry);
  world.SetSceneTable(GameSceneTable(file.parent_path().string()));
  AdNetworkOptions no_ads;
  no_ads.fill = 0;
  no_ads.video_ready = false;
  ConfigureAdNetworks(world, no_ads);
  std::vector<std::string> faults;
  if (std::string refusal = world.LoadSceneNow(file.string()); !refusal.empty()) return {"refused: " + refusal};

  std::map<std::string, std::string> once;  // one line per fault, the first time it is seen
  std::map<const SceneObject*, Vec3> last_seen;
  int looked = 0;
  for (double next_look = kLook; world.RunTime() < kWatchSeconds && !world.QuitRequested();) {
    world.Step(kStep);
    if (world.SceneIndex() < 0 || world.RunTime() + 1e-6 < next_look) continue;
    next_look += kLook;
    // A scene that loads its successor by itself (a splash) is only checked while it lasts.
    struct Target {
      const SceneObject* o;
      Rect r;
    };
    std::vector<Target> targets;
    std::map<const SceneObject*, Vec3> seen;
    for (SceneObject* o : world.AllObjects()) {
      if (!Live(*o)) continue;
      Vec3 at = o->Position();
      seen[o] = at;
      auto before = last_seen.find(o);
      // On its way in (a tween): looked at once it is at rest.
      if (before == last_seen.end() || std::fabs(before->second.x - at.x) + std::fabs(before->second.y - at.y) > 1e-4f)
        continue;
      targets.push_back({o, Bounds(*o->Get<BoxShape2D>())});
    }
    last_seen = std::move(seen);
    looked += !targets.empty();
    for (const Aspect& a : kAspects) {
      Camera camera;
      camera.screen_w = a.w;
      camera.screen_h = a.h;
      const float hw = camera.HalfWidth(), hh = camera.HalfHeight();
      const Rect view{-hw, -hh, hw, hh};
      // Out of sight (waiting to come in): not live at this aspect.
      auto in_sight = [&](const Target& t) { return Overlap(t.r, view); };
      for (const Target& t : targets) {
        if (!in_sight(t)) continue;
        const std::string& name = t.o->Name();
        if (t.r.W() + 1e-4f < kMinTarget || t.r.H() + 1e-4f < kMinTarget)
          once["small " + name] = name + " is " + Show(t.r) + ", under " + std::to_string(kMinTarget) + " units across";
        for (const Target& u : targets)
          if (t.o < u.o && in_sight(u) && Distance(t.r, u.r) + 1e-4f < kMinSpacing)
            once["close " + name + u.o->Name()] =
                name + " " + Show(t.r) + " and " + u.o->Name() + " " + Show(u.r) + " are less than half a target apart";
        for (const Rect& strip : BannerStrips(camera))
          if (Overlap(t.r, strip))
            once[std::string("banner ") + a.name + name] =
                std::string("at ") + a.name + " " + name + " " + Show(t.r) + " lies under a banner " + Show(strip);
        if (t.r.x0 < -hw || t.r.x1 > hw || t.r.y0 < -hh || t.r.y1 > hh)
          once[std::string("off ") + a.name + name] = std::string("at ") + a.name + " " + name + " " + Show(t.r) +
                                                      " is not wholly on the screen";
      }
    }
  }
  for (auto& [key, line] : once) faults.push_back(line);
  if (looked == 0) faults.push_back("(no live target came to rest in " + std::to_string(kWatchSeconds) + " s)");
  return faults;
}

TEST(SceneLayout, EveryLiveTargetIsLargeApartOnScreenAndClearOfTheBanners) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(PEDALWORKS_SOURCE_DIR) / "scenes"))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 6u);
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::vector<std::string> faults = Check(file);
    // A scene with nothing to press in its first seconds (the loading screen) has nothing to check.
    std::erase_if(faults, [](const std::string& f) { return f.starts_with("(no live target"); });
    std::string all;
    for (const std::string& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << all;
  }
}

// The checker itself: a fixture scene with one fault of each kind is caught.
TEST(SceneLayout, TheCheckFindsSmallCloseCoveredAndOffScreenTargets) {
  std::vector<std::string> faults = Check(fs::path(PEDALWORKS_SOURCE_DIR) / "tests/fixtures/layout/faults.json");
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  auto found = [&](std::string_view a, std::string_view b) {
    return std::any_of(faults.begin(), faults.end(), [&](const std::string& f) {
      return f.find(a) != std::string::npos && f.find(b) != std::string::npos;
    });
  };
  EXPECT_TRUE(found("tiny", "units across")) << all;
  EXPECT_TRUE(found("left_twin", "half a target apart")) << all;
  EXPECT_TRUE(found("under_banner", "under a banner")) << all;
  EXPECT_TRUE(found("at 16:9 far_right", "not wholly on the screen")) << all;
  EXPECT_FALSE(found("at 21:9 far_right", "not wholly")) << "the wide screen shows it\n" << all;
  EXPECT_FALSE(found("good", "")) << all;
  EXPECT_FALSE(found("disabled", "")) << "a disabled button is not live\n" << all;
}

}  // namespace
}  // namespace pw
