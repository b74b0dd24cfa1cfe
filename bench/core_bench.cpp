// Engine core costs: DelayedRoutine resumptions with 100,000 routines alive, memory per live
// routine, and one frame of 10,000 objects with an empty onFrame.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"

using namespace sky;

namespace {

struct Ticker : Component {
  int64_t ticks = 0;
  DelayedRoutine loop() {
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
  DelayedRoutine sleeper() {
    for (;;) co_await wait(1000.0f);
  }
};

struct Empty : Component {
  void onFrame() override { benchmark::ClobberMemory(); }
};

// Every routine resumes every frame: time per frame / routines = cost per resumption.
void BM_RoutineResume(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Engine e;
  auto* t = e.scene().create("host")->addComponent<Ticker>();
  for (int i = 0; i < count; ++i) t->startRoutine(t->loop());
  // Frames rounded up to their pool class, plus the scheduler's handle list.
  const size_t bytes = e.routines().bytesInUse();
  for (auto _ : state) e.runFrame();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["bytes_per_routine"] =
      static_cast<double>(bytes) / static_cast<double>(count);
  state.counters["ns_per_resume"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(100000)->Unit(benchmark::kMillisecond);

// Routines that sleep cost only the scan.
void BM_RoutineSleeping(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Engine e;
  auto* t = e.scene().create("host")->addComponent<Ticker>();
  for (int i = 0; i < count; ++i) t->startRoutine(t->sleeper());
  for (auto _ : state) e.runFrame();
  state.counters["ns_per_routine_per_frame"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineSleeping)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FrameOfObjects(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Engine e;
  for (int i = 0; i < count; ++i) e.scene().create("o")->addComponent<Empty>();
  e.runFrame();
  for (auto _ : state) e.runFrame();
  state.counters["ns_per_onFrame"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * count,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
