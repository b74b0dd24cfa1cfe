// Engine core costs: DelayedRoutine resumptions with 100,000 routines alive, memory per live
// routine, and one frame of 10,000 objects with an empty onFrame.
#include <benchmark/benchmark.h>
#include <malloc.h>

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

constexpr int kRoutines = 100000;

// Nanoseconds of the timed loop per item (a rate counter alone gives seconds).
benchmark::Counter nsPer(double items) {
  return benchmark::Counter(items * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Bytes malloc has handed out and not had back: chunks from its arenas and mapped blocks.
double mallocBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks) + static_cast<double>(m.hblkhd);
}

// What malloc hands out per live routine, measured first thing in main while the frame pool is
// still empty: once routines have ended their frames wait in the pool and a later start takes
// one from there instead of from malloc. Also what the scheduler says it holds.
struct RoutineMemory {
  double mallocPerRoutine = 0.0, reportedPerRoutine = 0.0;
  RoutineMemory() {
    Engine e;
    auto* t = e.scene().create("host")->addComponent<Ticker>();
    const double before = mallocBytes();
    for (int i = 0; i < kRoutines; ++i) t->startRoutine(t->loop());
    mallocPerRoutine = (mallocBytes() - before) / kRoutines;
    reportedPerRoutine = static_cast<double>(e.routines().bytesInUse()) / kRoutines;
  }
};
RoutineMemory* gRoutineMemory = nullptr;

// Every routine resumes every frame: time per frame / routines = cost per resumption.
void BM_RoutineResume(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  if (gRoutineMemory == nullptr || gRoutineMemory->mallocPerRoutine <= 0.0) {
    state.SkipWithError("malloc's own figures are not available (a sanitizer's allocator?)");
    return;
  }
  Engine e;
  auto* t = e.scene().create("host")->addComponent<Ticker>();
  for (int i = 0; i < count; ++i) t->startRoutine(t->loop());
  if (e.routines().liveCount() != static_cast<size_t>(count)) {
    state.SkipWithError("not every routine stayed alive");
    return;
  }
  for (auto _ : state) e.runFrame();
  if (t->ticks < static_cast<int64_t>(count) * (static_cast<int64_t>(state.iterations()) + 1)) {
    state.SkipWithError("a routine missed a frame");
    return;
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["bytes_per_routine"] = gRoutineMemory->mallocPerRoutine;
  state.counters["pool_bytes_per_routine"] = gRoutineMemory->reportedPerRoutine;
  state.counters["ns_per_resume"] = nsPer(static_cast<double>(state.iterations()) * count);
}
BENCHMARK(BM_RoutineResume)->Arg(kRoutines)->Unit(benchmark::kMillisecond);

// Routines that sleep cost only the scan.
void BM_RoutineSleeping(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Engine e;
  auto* t = e.scene().create("host")->addComponent<Ticker>();
  for (int i = 0; i < count; ++i) t->startRoutine(t->sleeper());
  for (auto _ : state) e.runFrame();
  state.counters["ns_per_routine_per_frame"] = nsPer(static_cast<double>(state.iterations()) * count);
}
BENCHMARK(BM_RoutineSleeping)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FrameOfObjects(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Engine e;
  for (int i = 0; i < count; ++i) e.scene().create("o")->addComponent<Empty>();
  e.runFrame();
  for (auto _ : state) e.runFrame();
  state.counters["ns_per_onFrame"] = nsPer(static_cast<double>(state.iterations()) * count);
}
BENCHMARK(BM_FrameOfObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  static RoutineMemory memory;  // before any benchmark has filled the pool
  gRoutineMemory = &memory;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
