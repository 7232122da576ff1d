// The viewer program on the sample catalogue, in-process and offscreen: its
// start up to the start key's face shown (target at most 0.5 s), a click on
// a link up to the linked key's face shown (target at most 50 ms), and a
// long session of page changes by keys, with what it leaves behind in memory
// (counter kB_per_100: growth per 100 round trips after the warm-up; a
// growth beyond the bound is reported as an error).
#include <benchmark/benchmark.h>

#include <memory>

#include "Main/tests/PageRoundTrips.h"
#include "Main/tests/ViewerSession.h"
#include "testing/HeldMemory.h"

namespace {

using varno::testing::ViewerSession;

void BM_ViewerStartToFirstKey(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto viewer = std::make_unique<ViewerSession>();
    state.ResumeTiming();
    if (!viewer->Start()) state.SkipWithError("the viewer did not show its start key");
    state.PauseTiming();
    viewer.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ViewerStartToFirstKey)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_LinkClickToNewKey(benchmark::State& state) {
  ViewerSession viewer;
  if (!viewer.Start()) {
    state.SkipWithError("the viewer did not show its start key");
    return;
  }
  for (auto _ : state) {
    if (!viewer.ClickHotspot("Uebersicht", "2")) {
      state.SkipWithError("no label to click on the start page");
      break;
    }
    viewer.Pump();
    state.PauseTiming();
    PostMessage(viewer.App().m_hMainWnd, WM_COMMAND, 305, 0);  // back to the start key
    viewer.Pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LinkClickToNewKey)->Unit(benchmark::kMillisecond);

void BM_PageRoundTripsByKeys(benchmark::State& state) {
  using varno::testing::PageRoundTrips;
  ViewerSession viewer;
  if (!viewer.Start()) {
    state.SkipWithError("the viewer did not show its start key");
    return;
  }
  varno::testing::PrepareForRoundTrips(viewer);
  for (int i = 0; i < PageRoundTrips::kWarmUp; ++i) varno::testing::RoundTrip(viewer);
  const long before = layer::testing::HeldKilobytes();
  for (auto _ : state) {
    if (!varno::testing::RoundTrip(viewer)) {
      state.SkipWithError("a page did not come");
      return;
    }
  }
  const long grown = layer::testing::HeldKilobytes() - before;
  state.counters["kB_per_100"] = static_cast<double>(grown) * 100 / static_cast<double>(state.iterations());
  if (grown >= PageRoundTrips::kBoundKilobytes) state.SkipWithError("memory grew beyond the bound over the session");
}
BENCHMARK(BM_PageRoundTripsByKeys)->Unit(benchmark::kMillisecond)->Iterations(varno::testing::PageRoundTrips::kCount);

}  // namespace
