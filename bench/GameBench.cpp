// SPDX-License-Identifier: GPL-3.0-or-later
// Game budgets: the game scene loads under 5 ms, a save and a restore take under 1 ms each, a
// frame's logic stays under 0.1 ms whether idle or in the middle of a chain.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "engine/Engine.h"
#include "game/GameComponents.h"
#include "game/GameManager.h"
#include "services/SaveService.h"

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

// Reading the file back into the running scene: parse, check, apply values and shown states.
void BM_RestoreProgress(benchmark::State& state) {
  StartedGame g;
  SaveService* save = SaveService::InScene(*g.engine);
  if (!save->SaveProgressNow()) {
    state.SkipWithError("cannot save");
    return;
  }
  for (auto _ : state) save->OnRestore();
  state.counters["budget_ms"] = 1;
}
BENCHMARK(BM_RestoreProgress)->Unit(benchmark::kMillisecond);

// Frames of a walk between rooms 1 and 2 and back: the panel tween, the delayed steps of the
// move and the sounds, with a new move started as soon as the last one is over.
void BM_GameFrameLogicDuringChain(benchmark::State& state) {
  StartedGame g;
  Engine& e = *g.engine;
  dynamic_cast<GameManager&>(*e.scene().FindComponent("GameManager")).Flog_Tutorial02 = true;  // past the introduction
  for (int i = 0; i < 120; ++i) e.FixedFrame();
  const int buttons[2] = {e.scene().Find("moveButtonRoom01_R"), e.scene().Find("moveBackRoom02_L")};
  for (int b : buttons)
    if (b < 0) {
      state.SkipWithError("move buttons missing");
      return;
    }
  e.scene().nodes[buttons[0]].activeSelf = true;  // the way to room 2 as its lock leaves it
  long moves = 0, busy = 0;
  for (auto _ : state) {
    if (e.scene().scheduler.empty() && e.scene().tweens.empty()) e.Press(buttons[moves++ % 2]);
    e.FixedFrame();
    busy += !e.scene().scheduler.empty() || !e.scene().tweens.empty();
  }
  state.counters["moves"] = static_cast<double>(moves);
  state.counters["busy_share"] = benchmark::Counter(static_cast<double>(busy), benchmark::Counter::kAvgIterations);
  state.counters["budget_us"] = 100;
}
BENCHMARK(BM_GameFrameLogicDuringChain)->Unit(benchmark::kMicrosecond);

void BM_GameFrameLogic(benchmark::State& state) {
  StartedGame g;
  for (int i = 0; i < 120; ++i) g.engine->FixedFrame();  // past the start-up steps
  for (auto _ : state) g.engine->FixedFrame();
  state.counters["budget_us"] = 100;
}
BENCHMARK(BM_GameFrameLogic)->Unit(benchmark::kMicrosecond);

}  // namespace
