// SPDX-License-Identifier: GPL-3.0-or-later
// Engine budgets: scene load (5 ms for 1,000 objects), handler dispatch by name (100 ns),
// scheduling and running 10,000 steps. Each reports its budget as a counter beside the time.
#include <benchmark/benchmark.h>

#include <sstream>

#include "FixtureComponents.h"
#include "engine/Engine.h"

namespace {

using namespace kakera;

// Times the engine on a generated scene of 1,001 objects: three named ones, 997 from the loop, and
// m, which carries the Alpha and Beta components. Each benchmark feeds that text to a World
// through AddText and starts it as Big. What sits inside the timed loop then decides whether a
// full load, a reload, a handler lookup and call, or the scheduler is measured.
std::string ThousandObjectScene(const std::string& name) {
  std::ostringstream s;
  s << R"({"scene": ")" << name << R"(", "objects": [{"name": "root"}, {"name": "door"}, {"name": "cover"})";
  for (int i = 0; i < 997; ++i) {
    s << R"(, {"name": "obj)" << i << R"(", "parent": ")"
      << (i < 20 ? std::string("root") : "obj" + std::to_string(i % 20)) << R"(", "rect": [)" << (i % 10) * 100 << ", "
      << (i / 10) * 19 << R"(, 90, 18], "shown": )" << (i % 3 ? "true" : "false");
    if (i % 4 == 0) s << R"(, "button": ["Alpha.Press"])";
    if (i % 7 == 0) s << R"(, "look": {"color": "#336699", "emoji": "🚪"}, "label": "door )" << i << '"';
    if (i % 50 == 0) s << R"(, "animator": {"open": {"fade": [1, 0], "duration": 0.3}})";
    s << '}';
  }
  s << R"(, {"name": "m", "components": [{"class": "Alpha", "bind": {"lamps": ["obj1", "obj2"], "SE": ["a", "b"]}}, {"class": "Beta"}]}]})";
  return s.str();
}

struct World {
  // Declared before engine, so it is destroyed after it.
  ComponentRegistry reg;
  std::unique_ptr<Engine> engine;
  World() {
    fixture::RegisterFixtures(reg);
    EngineOptions o;
    o.dataDir = "/nonexistent";
    engine = std::make_unique<Engine>(reg, o);
  }
};

void BM_ParseAndLoad1000ObjectScene(benchmark::State& state) {
  const std::string text = ThousandObjectScene("Big");
  int n = 0;
  for (auto _ : state) {
    // Setting up and tearing down the World is timed too; only the JSON text is prepared outside
    // the loop.
    World w;  // a fresh library: parse, check, build, start
    w.engine->library().AddText(text, "big.json");
    w.engine->Start("Big");
    benchmark::DoNotOptimize(w.engine->scene().nodes.size());
    ++n;
  }
  state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_ParseAndLoad1000ObjectScene)->Unit(benchmark::kMillisecond);

void BM_ReloadCached1000ObjectScene(benchmark::State& state) {
  World w;
  w.engine->library().AddText(ThousandObjectScene("Big"), "big.json");
  w.engine->Start("Big");
  for (auto _ : state) {
    // Setup stays outside the loop, so an iteration is one load request plus the frame that
    // carries it out.
    w.engine->LoadScene("Big");
    w.engine->FixedFrame();  // the load happens at the end of the frame
  }
  state.counters["budget_ms"] = 5;
}
BENCHMARK(BM_ReloadCached1000ObjectScene)->Unit(benchmark::kMillisecond);

void BM_DispatchHandlerByName(benchmark::State& state) {
  World w;
  w.engine->library().AddText(ThousandObjectScene("Big"), "big.json");
  w.engine->Start("Big");
  Component* alpha = w.engine->scene().FindComponent("Alpha");
  const HandlerRegistry& handlers = *alpha->Class().handlers;
  const std::string names[] = {"StepA", "StepB", "StepC", "Press"};
  std::size_t i = 0;
  for (auto _ : state) {
    // The mask cycles through the four names (i = 5 gives 1, StepB), so it has to change with the
    // array's size. The result is used unchecked: each name must be a handler registered for
    // Alpha.
    const HandlerEntry* h = handlers.Find(names[i++ & 3]);
    h->fn(*alpha, {});
  }
  state.counters["budget_ns"] = 100;
}
BENCHMARK(BM_DispatchHandlerByName);

// The fixture's handlers log (a cheap untraced call); this measures the scheduler around them.
void BM_ScheduleAndRun10000Steps(benchmark::State& state) {
  World w;
  w.engine->library().AddText(ThousandObjectScene("Big"), "big.json");
  w.engine->Start("Big");
  Component* alpha = w.engine->scene().FindComponent("Alpha");
  for (auto _ : state) {
    // Delays spread from 0 to 119/60, about 1.98, so k = 90 gets 1.5. The loop below drains them
    // all, so the next iteration starts with nothing pending.
    for (int k = 0; k < 10000; ++k) w.engine->Schedule(*alpha, (k & 1) ? "StepA" : "StepB", (k % 120) / 60.0);
    while (w.engine->HasPendingWork()) w.engine->FixedFrame();
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ScheduleAndRun10000Steps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
