// What the window's frame costs where it draws with the software renderer: telling whether a frame
// differs from the one on screen (and where), and drawing a frame whole or only where it changed.
// The main menu (its play button breathes) and the melting stage with the furnace's particles, the
// built-in player playing, into a 1280x720 surface as the window's own.
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/pedalworks_bench --benchmark_filter=Frame

#include <benchmark/benchmark.h>

#include <optional>

#include <SDL.h>

#include "adnet/ad_options.h"
#include "players/autoplay.h"
#include "app/components.h"
#include "app/game.h"
#include "app/scene_watch.h"
#include "app/asset_files.h"
#include "sdl/sdl_render.h"
#include "platform/camera.h"
#include "platform/draw_list.h"
#include "platform/registry.h"
#include "platform/world.h"
#include "shell/scene_table.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
const char* const kScenes[] = {"1", "5"};  // the main menu, melting

// A scene played for a few seconds by the built-in player, drawn into a surface.
struct Played {
  pw::World world;
  pw::ComponentRegistry registry;
  pw::Camera camera;
  std::optional<pw::app::Autoplay> player;
  std::optional<pw::app::SceneWatch> scenes;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::optional<pw::app::SdlDrawer> drawer;
  pw::DrawList list;
  bool ok = false;

  explicit Played(const char* scene) {
    world.echo_log = false;
    pw::app::RegisterComponents(registry);
    world.scenes().SetRegistry(&registry);
    world.scenes().SetSceneTable(pw::GameSceneTable(pw::app::ScenesDir()));
    world.scenes().check_scene = pw::app::CheckSceneImages;
    pw::AdNetworkOptions no_ads;
    no_ads.fill = 0;
    pw::ConfigureAdNetworks(world, no_ads);
    if (!world.scenes().LoadSceneNow(scene).empty()) return;
    player.emplace(world, camera, 1);
    scenes.emplace(world);
    surface = SDL_CreateRGBSurfaceWithFormat(0, camera.screen_w, camera.screen_h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) return;
    drawer.emplace(renderer, world);
    for (int k = 0; k < 4 * 60; ++k) Step();
    ok = true;
  }
  ~Played() {
    drawer.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  void Step() {
    player->BeforeStep();
    world.Step(kStep);
    if (scenes->art_stale) {
      drawer->LoadSceneArt(world);
      scenes->art_stale = false;
    }
    list.Build(world);
  }
};

// The frame on screen taken again: the check that lets the window skip drawing and showing it.
void BM_FrameSameCheck(benchmark::State& state) {
  Played played(kScenes[state.range(0)]);
  if (!played.ok) return state.SkipWithError("no scene or no software renderer");
  played.drawer->Take(played.list, played.camera);
  played.drawer->DrawAll();
  for (auto _ : state) benchmark::DoNotOptimize(played.drawer->Take(played.list, played.camera).None());
  state.counters["sprites"] = static_cast<double>(played.list.Items().size());
}
BENCHMARK(BM_FrameSameCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A step of play, then its frame drawn whole (range 1 = 0) or only where it changed (1).
void BM_FrameDraw(benchmark::State& state) {
  Played played(kScenes[state.range(0)]);
  if (!played.ok) return state.SkipWithError("no scene or no software renderer");
  const bool changes_only = state.range(1) == 1;
  double area = 0;
  for (auto _ : state) {
    played.Step();
    const pw::app::SdlDrawer::Changes& changes = played.drawer->Take(played.list, played.camera);
    if (changes_only) {
      for (const SDL_Rect& r : changes.rects) area += static_cast<double>(r.w) * r.h;
      if (changes.all) area += static_cast<double>(played.camera.screen_w) * played.camera.screen_h;
      played.drawer->DrawChanges();
    } else {
      area += static_cast<double>(played.camera.screen_w) * played.camera.screen_h;
      played.drawer->DrawAll();
    }
    SDL_RenderFlush(played.renderer);
  }
  state.counters["drawn_share"] = benchmark::Counter(
      area / (static_cast<double>(played.camera.screen_w) * played.camera.screen_h), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FrameDraw)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
