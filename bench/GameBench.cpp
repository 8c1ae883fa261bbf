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

// The game components and an engine with the game scene started.
struct StartedGame {
  ComponentRegistry reg;
  std::unique_ptr<Engine> engine;
  StartedGame() {
    RegisterGameComponents(reg);
    engine = std::make_unique<Engine>(reg, Options());
    engine->Start("GameScene");
  }
};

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
  StartedGame g;
  for (auto _ : state) {
    g.engine->LoadScene("GameScene");
    g.engine->FixedFrame();
  }
  state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_ReloadGameScene)->Unit(benchmark::kMillisecond);

void BM_SaveProgress(benchmark::State& state) {
  StartedGame g;
  SaveService* save = SaveService::InScene(*g.engine);
  for (auto _ : state) benchmark::DoNotOptimize(save->SaveProgressNow());
  state.counters["budget_ms"] = 1;
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMillisecond);

void BM_GameFrameLogic(benchmark::State& state) {
  StartedGame g;
  for (int i = 0; i < 120; ++i) g.engine->FixedFrame();  // past the start-up steps
  for (auto _ : state) g.engine->FixedFrame();
  state.counters["budget_us"] = 100;
}
BENCHMARK(BM_GameFrameLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
