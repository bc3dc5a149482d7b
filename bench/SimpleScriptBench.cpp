#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/SimpleScript.h"
#include "engine/testing/TestEngine.h"

namespace {

// A fractional percent roll shuffles its 10,000-slot pool each time (the game rolls one per hit).
void BM_CheckProbabilityReal(benchmark::State& state) {
  engine::TestEngine test;
  for (auto _ : state) benchmark::DoNotOptimize(qv::SimpleScript::CheckProbability(0.53f));
}
BENCHMARK(BM_CheckProbabilityReal)->Unit(benchmark::kMicrosecond);

void BM_CheckProbabilityWhole(benchmark::State& state) {
  engine::TestEngine test;
  for (auto _ : state) benchmark::DoNotOptimize(qv::SimpleScript::CheckProbability(25));
}
BENCHMARK(BM_CheckProbabilityWhole)->Unit(benchmark::kMicrosecond);

// One draw from a pool whose weights add up to 100 (about 10,000 tickets, rebuilt per call).
void BM_MyGachaSystemOneDraw(benchmark::State& state) {
  engine::TestEngine test;
  std::vector<std::string> codes;
  std::vector<float> weights;
  for (int i = 0; i < 43; ++i) {
    codes.push_back("Weapon_" + std::to_string(100000 + i));
    weights.push_back(100.0f / 43.0f);
  }
  for (auto _ : state) benchmark::DoNotOptimize(qv::SimpleScript::MyGachaSystem(codes, weights, 1));
}
BENCHMARK(BM_MyGachaSystemOneDraw)->Unit(benchmark::kMicrosecond);

}  // namespace
