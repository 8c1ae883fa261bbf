// SPDX-License-Identifier: GPL-3.0-or-later
// Budget: a whole headless play-through to the perfect ending takes well under 50 ms of CPU.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/Headless.h"
#include "engine/Component.h"
#include "game/GameComponents.h"

namespace {

using namespace kakera;

void BM_PerfectEndingPlayThrough(benchmark::State& state) {
  ComponentRegistry reg;
  RegisterGameComponents(reg);
  RunOptions run;
  run.headless = true;
  run.strict = true;
  run.script = (std::filesystem::path(KAKERA_SOURCE_DIR) / "tests" / "scripts" / "perfect_ending.script").string();
  EngineOptions o;
  o.dataDir = std::filesystem::path(KAKERA_SOURCE_DIR) / "data";
  o.saveDir = std::filesystem::temp_directory_path() / ("kakera-bench-play-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(o.saveDir);  // every play-through starts a fresh game
    state.ResumeTiming();
    std::ostringstream err;
    if (RunHeadless(run, o, reg, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  std::filesystem::remove_all(o.saveDir);
  state.counters["budget_ms"] = 50;
}
BENCHMARK(BM_PerfectEndingPlayThrough)->Unit(benchmark::kMillisecond);

}  // namespace
