// What one frame of running tweens costs: N move tweens with ease-out-back on the local positions
// of N objects, against the same 3-float ease-out-back updates done by the tweeny library and by a
// plain loop over arrays with no objects at all. Every figure is per tween and frame.
//
//   cmake --preset bench && cmake --build --preset bench && build/bench/pedalworks_bench --benchmark_filter=Tween

#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>

#include <vector>

#include "kit/easing.h"
#include "kit/tween.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace {

using pw::Vec3;

constexpr float kDt = 1.0f / 60.0f;
// Long enough that no tween ends while the benchmark runs, so every frame does the same work.
constexpr float kDuration = 1.0e6f;

Vec3 StartOf(int k) { return {static_cast<float>(k % 100), static_cast<float>(k / 100), 0}; }
Vec3 EndOf(int k) { return StartOf(k) + Vec3{3, -2, 0.5f}; }

void Items(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// N objects, each with one running move tween on its local position. `mixed`: neighbours on
// different curves (each of the seven in turn) and every sixteenth object's tweens paused, so the
// runner cannot take long runs of one kind at once.
struct MovingDots {
  pw::World world;
  pw::kit::TweenRunner& runner = world.GetSystem<pw::kit::TweenRunner>();
  MovingDots(int n, bool mixed) {
    world.echo_log = false;
    for (int k = 0; k < n; ++k) {
      pw::SceneObject& o = world.CreateObject("dot");
      o.SetLocalPosition(StartOf(k));
      const auto ease = mixed ? static_cast<pw::kit::Ease>(k % pw::kit::kEaseTable.size()) : pw::kit::Ease::OutBack;
      runner.Move(o, {.to = EndOf(k), .time = kDuration, .ease = ease, .local = true});
      if (mixed && k % 16 == 15) runner.Pause(o);
    }
    world.Step(kDt);  // sets the frame time the runner reads
  }
};

// The game's runner: LateUpdate is the tweens' part of a frame.
void BM_TweenRunnerMoves(benchmark::State& state) {
  MovingDots dots(static_cast<int>(state.range(0)), false);
  for (auto _ : state) dots.runner.LateUpdate();
  Items(state);
}
BENCHMARK(BM_TweenRunnerMoves)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_TweenRunnerMixedEases(benchmark::State& state) {
  MovingDots dots(static_cast<int>(state.range(0)), true);
  for (auto _ : state) dots.runner.LateUpdate();
  Items(state);
}
BENCHMARK(BM_TweenRunnerMixedEases)->Arg(1000)->Arg(10000)->Arg(100000);

// The whole frame of the world with those tweens (it also walks the N objects for their hooks).
void BM_TweenWorldStep(benchmark::State& state) {
  MovingDots dots(static_cast<int>(state.range(0)), false);
  for (auto _ : state) dots.world.Step(kDt);
  Items(state);
}
BENCHMARK(BM_TweenWorldStep)->Arg(1000)->Arg(10000)->Arg(100000);

// tweeny: one three-value tween per object, stepped by the frame's share of its duration; the
// values go to a plain array (cheaper than objects, so this is generous to it).
void BM_TweenTweeny(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  using Tween3 = tweeny::tween<float, float, float>;
  std::vector<Tween3> tweens;
  tweens.reserve(n);
  for (int k = 0; k < n; ++k) {
    const Vec3 a = StartOf(k), b = EndOf(k);
    tweens.push_back(tweeny::from(a.x, a.y, a.z)
                         .to(b.x, b.y, b.z)
                         .during(static_cast<int>(kDuration * 1000))
                         .via(tweeny::easing::backOut));
  }
  std::vector<Vec3> out(n);
  const float dp = kDt / kDuration;
  for (auto _ : state) {
    for (int k = 0; k < n; ++k) {
      auto v = tweens[k].step(dp);
      out[k] = {std::get<0>(v), std::get<1>(v), std::get<2>(v)};
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  Items(state);
}
BENCHMARK(BM_TweenTweeny)->Arg(1000)->Arg(10000)->Arg(100000);

// tweeny with the runner's mixed setting: neighbours on the game's seven curves in turn, every
// sixteenth tween not stepped (paused).
void BM_TweenTweenyMixedEases(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  using Tween3 = tweeny::tween<float, float, float>;
  std::vector<Tween3> tweens;
  tweens.reserve(n);
  for (int k = 0; k < n; ++k) {
    const Vec3 a = StartOf(k), b = EndOf(k);
    auto t = tweeny::from(a.x, a.y, a.z).to(b.x, b.y, b.z).during(static_cast<int>(kDuration * 1000));
    switch (k % 7) {
      case 0: t.via(tweeny::easing::linear); break;
      case 1: t.via(tweeny::easing::sinusoidalOut); break;
      case 2: t.via(tweeny::easing::bounceOut); break;
      case 3: t.via(tweeny::easing::backIn); break;
      case 4: t.via(tweeny::easing::backOut); break;
      case 5: t.via(tweeny::easing::backInOut); break;
      default: t.via(tweeny::easing::elasticOut); break;
    }
    tweens.push_back(std::move(t));
  }
  std::vector<Vec3> out(n);
  const float dp = kDt / kDuration;
  for (auto _ : state) {
    for (int k = 0; k < n; ++k) {
      if (k % 16 == 15) continue;
      auto v = tweens[k].step(dp);
      out[k] = {std::get<0>(v), std::get<1>(v), std::get<2>(v)};
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  Items(state);
}
BENCHMARK(BM_TweenTweenyMixedEases)->Arg(1000)->Arg(10000)->Arg(100000);

// The floor: the same values from arrays, no objects, no bookkeeping.
void BM_TweenPlainLoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  struct Item {
    Vec3 from, to;
    double elapsed;
  };
  std::vector<Item> items(n);
  for (int k = 0; k < n; ++k) items[k] = {StartOf(k), EndOf(k), 0};
  std::vector<Vec3> out(n);
  for (auto _ : state) {
    for (int k = 0; k < n; ++k) {
      Item& it = items[k];
      it.elapsed += kDt;
      const float f = pw::kit::curve::OutBack(static_cast<float>(it.elapsed / kDuration));
      out[k] = it.from + (it.to - it.from) * f;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  Items(state);
}
BENCHMARK(BM_TweenPlainLoop)->Arg(1000)->Arg(10000)->Arg(100000);

// The same loop writing into N objects' local positions: what the objects alone cost.
void BM_TweenPlainLoopOnObjects(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  pw::World world;
  world.echo_log = false;
  struct Item {
    pw::SceneObject* object;
    Vec3 from, to;
    double elapsed;
  };
  std::vector<Item> items(n);
  for (int k = 0; k < n; ++k) items[k] = {&world.CreateObject("dot"), StartOf(k), EndOf(k), 0};
  for (auto _ : state) {
    for (int k = 0; k < n; ++k) {
      Item& it = items[k];
      it.elapsed += kDt;
      const float f = pw::kit::curve::OutBack(static_cast<float>(it.elapsed / kDuration));
      it.object->SetLocalPosition(it.from + (it.to - it.from) * f);
    }
  }
  Items(state);
}
BENCHMARK(BM_TweenPlainLoopOnObjects)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
