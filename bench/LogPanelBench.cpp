#include <benchmark/benchmark.h>

#include <string>

#include "battle/MainUIMgr.h"
#include "battle/MyLogType.h"
#include "bench/BattleMapBench.h"
#include "engine/testing/TestEngine.h"
#include "engine/ui/Table.h"

// The battle log never drops a line: a panel holding 200 lines must lay out again in under a
// millisecond (the wall time of BM_LogPanelLayout200).

namespace {

constexpr int kKeptLines = 200;

void BM_LogPanelLayout200(benchmark::State& state) {
  engine::TestEngine test(7);
  if (!qvbench::EnterBattleScene(state, test)) return;
  qv::MainUIMgr* hud = qv::MainUIMgr::Singleton.Get();
  if (!hud) {
    state.SkipWithError("the battle scene has no HUD");
    return;
  }
  for (int i = 0; i < kKeptLines; ++i) hud->ShowLog(qv::MyLogType::GetItem, "Line " + std::to_string(i));
  // Long enough for every line's deferred layout to have run.
  test.RunSeconds(static_cast<double>(kKeptLines) * 0.01 + 0.5);
  engine::Table* table = hud->_LogTable.Get();
  if (!table) {
    state.SkipWithError("the log panel has no table");
    return;
  }
  for (auto _ : state) table->Reposition();
  state.counters["lines"] = static_cast<double>(hud->LogLines().size());
}
BENCHMARK(BM_LogPanelLayout200)->Unit(benchmark::kMicrosecond);

}  // namespace
