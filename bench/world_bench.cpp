// The world's own costs per item: resuming step sequences that wait a frame, against resuming bare
// coroutines, and named object lookups.
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/pedalworks_bench --benchmark_filter=World

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/coroutine.h"
#include "platform/scene_object.h"
#include "platform/task.h"
#include "platform/world.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// One controller that runs N sequences side by side, each waiting one frame at a time, so the
// frame is nearly all sequence resumes (one object, one per-frame hook).
class ticker : public pw::Component {
 public:
  PW_COMPONENT(ticker)
  static void Bind(pw::ClassBuilder<ticker>& c) { c.Sequence("tick", &ticker::tick); }
  pw::Task tick() {
    for (;;) {
      ++ticks;
      co_await pw::Wait(0);
    }
  }
  long ticks = 0;
};

void Items(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * state.range(0)); }

void BM_WorldSequenceResume(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pw::World world;
  world.echo_log = false;
  auto& t = world.CreateObject("ctrl").Add<ticker>();
  for (int k = 0; k < n; ++k) world.scheduler().StartSequence(t, "tick");
  world.Step(kDt);
  for (auto _ : state) world.Step(kDt);
  benchmark::DoNotOptimize(t.ticks);
  Items(state);
}
BENCHMARK(BM_WorldSequenceResume)->Arg(1000)->Arg(10000)->Arg(100000);

// The floor: the same coroutine type, suspended and resumed by hand in a loop.
pw::Task BareTick(long& ticks) {
  for (;;) {
    ++ticks;
    co_await pw::coro::suspend_always{};
  }
}

void BM_WorldBareCoroutineResume(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  long ticks = 0;
  std::vector<pw::Task::Handle> handles;
  for (int k = 0; k < n; ++k) handles.push_back(BareTick(ticks).Release());
  for (auto _ : state)
    for (auto h : handles) h.resume();
  benchmark::DoNotOptimize(ticks);
  for (auto h : handles) h.destroy();
  Items(state);
}
BENCHMARK(BM_WorldBareCoroutineResume)->Arg(1000)->Arg(10000)->Arg(100000);

// Named lookups among N objects, names found and names missing (a script looks every object up
// at the moment of each step).
void BM_WorldFind(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool missing = state.range(1) != 0;
  pw::World world;
  world.echo_log = false;
  std::vector<std::string> names;
  for (int k = 0; k < n; ++k) {
    names.push_back("obj" + std::to_string(k));
    world.CreateObject(names.back());
  }
  if (missing)
    for (auto& s : names) s[0] = 'x';
  size_t k = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(world.objects().Find(names[k]));
    if (++k == names.size()) k = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WorldFind)->ArgsProduct({{1000, 10000, 100000}, {0, 1}});

}  // namespace
