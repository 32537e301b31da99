// What one --shots screenshot costs: drawing the main menu with the software renderer, and
// writing that picture as a PNG file.
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/pedalworks_bench --benchmark_filter=Shot

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/components.h"
#include "app/game.h"
#include "app/asset_files.h"
#include "sdl/sdl_render.h"
#include "platform/registry.h"
#include "platform/world.h"
#include "shell/scene_table.h"

namespace {

// The main menu as a first launch shows it, one second in.
struct Menu {
  pw::World world;
  pw::ComponentRegistry registry;
  Menu() {
    world.echo_log = false;
    pw::app::RegisterComponents(registry);
    world.scenes().SetRegistry(&registry);
    world.scenes().SetSceneTable(pw::GameSceneTable(pw::app::ScenesDir()));
    world.scenes().check_scene = pw::app::CheckSceneImages;
    ok = world.scenes().LoadSceneNow("1").empty();
    for (int k = 0; k < 60; ++k) world.Step(1.0f / 60.0f);
  }
  bool ok = false;
};

void BM_ShotDraw(benchmark::State& state) {
  Menu menu;
  pw::app::OffscreenCanvas canvas(menu.world, 1280, 720);
  if (!menu.ok || !canvas.Ok()) return state.SkipWithError("no menu scene or no software renderer");
  canvas.Draw();  // loads the scene's art
  for (auto _ : state) benchmark::DoNotOptimize(canvas.Draw().rgba.data());
}
BENCHMARK(BM_ShotDraw)->Unit(benchmark::kMillisecond);

void BM_ShotPng(benchmark::State& state) {
  Menu menu;
  pw::app::OffscreenCanvas canvas(menu.world, 1280, 720);
  if (!menu.ok || !canvas.Ok()) return state.SkipWithError("no menu scene or no software renderer");
  const pw::app::Picture picture = canvas.Draw();
  const auto dir = std::filesystem::temp_directory_path() / ("pedalworks_shot_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "menu.png").string();
  for (auto _ : state)
    if (!pw::app::WritePng(picture, path)) return state.SkipWithError("cannot write the PNG");
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ShotPng)->Unit(benchmark::kMillisecond);

}  // namespace
