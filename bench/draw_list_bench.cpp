// What gathering the frame's draw list costs: a scene of 1,000 objects, each with a sprite and two
// components that draw nothing (shapes, sounds, the game's own controllers), every hundredth an
// emitter with its live particles; and the painting scene as the game ships it.
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/pedalworks_bench --benchmark_filter=DrawList

#include <benchmark/benchmark.h>

#include <string>

#include "app/components.h"
#include "app/game.h"
#include "platform/component.h"
#include "platform/draw_list.h"
#include "platform/particles.h"
#include "platform/registry.h"
#include "platform/scene_object.h"
#include "platform/sprite.h"
#include "platform/world.h"
#include "shell/scene_table.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class quiet : public pw::Component {
 public:
  PW_COMPONENT(quiet)
  static void Bind(pw::ClassBuilder<quiet>&) {}
};

void BM_DrawListBusyScene(benchmark::State& state) {
  pw::World world;
  world.echo_log = false;
  for (int k = 0; k < 1000; ++k) {
    pw::SceneObject& o = world.CreateObject("obj" + std::to_string(k));
    o.SetLocalPosition({static_cast<float>(k % 40) * 0.2f, static_cast<float>(k / 40) * 0.2f, 0});
    o.Add<quiet>();
    pw::AddSprite(o, "part" + std::to_string(k % 7), {1, 1, 1, 1}, {0.5f, 0.5f, 0}, k % 5);
    o.Add<quiet>();
    if (k % 100 == 0) {
      auto& e = o.Add<pw::ParticleEmitter>();
      e.rate = 60;
      e.lifetime = 1;
      e.play_on_start = true;
    }
  }
  for (int k = 0; k < 120; ++k) world.Step(kDt);  // the emitters fill up
  pw::DrawList list;
  for (auto _ : state) {
    list.Build(world);
    benchmark::DoNotOptimize(list.Items().data());
  }
  state.counters["items"] = static_cast<double>(list.Items().size());
}
BENCHMARK(BM_DrawListBusyScene)->Unit(benchmark::kMicrosecond);

void BM_DrawListPainting(benchmark::State& state) {
  pw::World world;
  pw::ComponentRegistry registry;
  world.echo_log = false;
  pw::app::RegisterComponents(registry);
  world.scenes().SetRegistry(&registry);
  world.scenes().SetSceneTable(pw::GameSceneTable(pw::app::ScenesDir()));
  if (!world.scenes().LoadSceneNow("10").empty()) return state.SkipWithError("no painting scene");
  for (int k = 0; k < 60; ++k) world.Step(kDt);
  pw::DrawList list;
  for (auto _ : state) {
    list.Build(world);
    benchmark::DoNotOptimize(list.Items().data());
  }
  state.counters["items"] = static_cast<double>(list.Items().size());
}
BENCHMARK(BM_DrawListPainting)->Unit(benchmark::kMicrosecond);

}  // namespace
