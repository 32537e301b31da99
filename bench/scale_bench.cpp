// The world at the size of a busy scene: unloading 10,000 objects with their sequences, one whole
// frame of a scene full of tweens (root objects and the same under parents), and the allocations
// of sequences that restart themselves by name.
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/pedalworks_bench --benchmark_filter=Scale

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "kit/tween.h"
#include "platform/component.h"
#include "platform/scene_object.h"
#include "platform/task.h"
#include "platform/world.h"

// Every allocation of the benchmark program is counted, so a frame can say how many it made.
namespace {
std::atomic<long> g_allocations{0};
}
void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A component with no hooks at all (most of a scene: sprites, shapes, sounds).
class still : public pw::Component {
 public:
  PW_COMPONENT(still)
  static void Bind(pw::ClassBuilder<still>&) {}
};

// A component with a per-frame hook.
class spinner : public pw::Component {
 public:
  PW_COMPONENT(spinner)
  static void Bind(pw::ClassBuilder<spinner>&) {}
  void Update() override { ++frames; }
  long frames = 0;
};

// A controller whose sequences wait far into the future, or restart themselves by name after two
// short waits (as the machine loop and the blink effect do).
class waiter : public pw::Component {
 public:
  PW_COMPONENT(waiter)
  static void Bind(pw::ClassBuilder<waiter>& c) { c.Sequence("hold", &waiter::hold).Sequence("again", &waiter::again); }
  pw::Task hold() { co_await pw::Wait(1.0e6f); }
  pw::Task again() {
    co_await pw::Wait(1 / 60.0f);
    co_await pw::Wait(1 / 60.0f);
    world().scheduler().StartSequence(*this, "again");
  }
};

// --- unload --------------------------------------------------------------------------------

// N objects, each with a waiting sequence, all removed in one frame: the cost of the removal
// frame. `nested`: the N objects hang under one root (the usual shape of a scene).
void BM_ScaleUnload(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool nested = state.range(1) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<pw::World>();
    world->echo_log = false;
    pw::SceneObject* root = nested ? &world->CreateObject("root") : nullptr;
    std::vector<pw::SceneObject*> roots;
    for (int k = 0; k < n; ++k) {
      pw::SceneObject& o = world->CreateObject("obj" + std::to_string(k), root);
      o.Add<still>();
      world->scheduler().StartSequence(o.Add<waiter>(), "hold");
      if (!nested) roots.push_back(&o);
    }
    world->Step(kDt);
    if (nested) roots.push_back(root);
    state.ResumeTiming();
    for (pw::SceneObject* o : roots) world->Destroy(*o);
    world->Step(kDt);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ScaleUnload)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);

// --- one frame of a scene ----------------------------------------------------------------

// 1,000 objects, each with two hookless components and a world-space move and rotate tween
// (2,000 tweens), every tenth with a per-frame hook; a controller with 200 waiting sequences.
// `parents`: the objects hang, ten each, under 100 parents that are moved and turned.
struct BusyScene {
  pw::World world;
  pw::kit::TweenRunner& runner = world.GetSystem<pw::kit::TweenRunner>();
  explicit BusyScene(int parents) {
    world.echo_log = false;
    std::vector<pw::SceneObject*> ps;
    for (int k = 0; k < parents; ++k) {
      pw::SceneObject& p = world.CreateObject("parent" + std::to_string(k));
      p.SetLocalPosition({static_cast<float>(k % 10), static_cast<float>(k / 10), 0});
      p.SetLocalEuler({0, 0, static_cast<float>(k * 7 % 360)});
      ps.push_back(&p);
    }
    for (int k = 0; k < 1000; ++k) {
      pw::SceneObject& o = world.CreateObject("obj" + std::to_string(k), ps.empty() ? nullptr : ps[k % ps.size()]);
      o.Add<still>();
      o.Add<still>();
      if (k % 10 == 0) o.Add<spinner>();
      runner.Move(o, {.x = 3, .y = -2, .time = 1.0e6f, .ease = pw::kit::Ease::OutSine});
      runner.Rotate(o, {.z = 170, .time = 1.0e6f, .ease = pw::kit::Ease::OutBack});
    }
    auto& ctrl = world.CreateObject("ctrl").Add<waiter>();
    for (int k = 0; k < 200; ++k) world.scheduler().StartSequence(ctrl, "hold");
    world.Step(kDt);
  }
};

void BM_ScaleFrame(benchmark::State& state) {
  BusyScene scene(static_cast<int>(state.range(0)));
  for (auto _ : state) scene.world.Step(kDt);
  state.counters["tweens"] = scene.runner.Total();
}
BENCHMARK(BM_ScaleFrame)->Arg(0)->Arg(100)->ArgName("parents")->Unit(benchmark::kMicrosecond);

// --- restarting sequences ------------------------------------------------------------------

// 100 sequences that restart themselves by name every two frames: allocations per frame once
// warm (the counter), and the frame's time.
void BM_ScaleRestartingSequences(benchmark::State& state) {
  pw::World world;
  world.echo_log = false;
  auto& ctrl = world.CreateObject("ctrl").Add<waiter>();
  for (int k = 0; k < 100; ++k) world.scheduler().StartSequence(ctrl, "again");
  for (int k = 0; k < 120; ++k) world.Step(kDt);  // warm
  const long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    world.Step(kDt);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames > 0 ? frames : 1);
}
BENCHMARK(BM_ScaleRestartingSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
