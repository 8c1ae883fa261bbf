// Game budgets: the game scene loads under 5 ms, a save takes under 1 ms, a frame's logic
// under 0.1 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "app/GameComponents.h"
#include "game/GameManager.h"
#include "platform/Engine.h"
#include "platform/SaveService.h"

namespace {

using namespace kakera;

EngineOptions Options() {
  EngineOptions o;
  o.dataDir = std::filesystem::path(KAKERA_SOURCE_DIR) / "data";
  o.saveDir = std::filesystem::temp_directory_path() / ("kakera-bench-" + std::to_string(::getpid()));
  return o;
}

void BM_LoadGameSceneCold(benchmark::State& state) {
  ComponentRegistry reg;
  RegisterGameComponents(reg);
  for (auto _ : state) {
    Engine engine(reg, Options());  // a fresh library: read, parse, check, build, start
    engine.Start("GameScene");
    benchmark::DoNotOptimize(engine.scene().nodes.size());
  }
  state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_LoadGameSceneCold)->Unit(benchmark::kMillisecond);

void BM_ReloadGameScene(benchmark::State& state) {
  ComponentRegistry reg;
  RegisterGameComponents(reg);
  Engine engine(reg, Options());
  engine.Start("GameScene");
  for (auto _ : state) {
    engine.LoadScene("GameScene");
    engine.FixedFrame();
  }
  state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_ReloadGameScene)->Unit(benchmark::kMillisecond);

void BM_SaveProgress(benchmark::State& state) {
  ComponentRegistry reg;
  RegisterGameComponents(reg);
  Engine engine(reg, Options());
  engine.Start("GameScene");
  SaveService* save = SaveService::InScene(engine);
  for (auto _ : state) benchmark::DoNotOptimize(save->SaveProgressNow());
  state.counters["budget_ms"] = 1;
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMillisecond);

void BM_GameFrameLogic(benchmark::State& state) {
  ComponentRegistry reg;
  RegisterGameComponents(reg);
  Engine engine(reg, Options());
  engine.Start("GameScene");
  for (int i = 0; i < 120; ++i) engine.FixedFrame();  // past the start-up steps
  for (auto _ : state) engine.FixedFrame();
  state.counters["budget_us"] = 100;
}
BENCHMARK(BM_GameFrameLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
