// SPDX-License-Identifier: GPL-3.0-or-later
// One rendered 1080x1920 frame of the game scene's busiest view on the software renderer, the
// text, emoji and art caches warm (budget 8 ms); and the first frames of room 1 and its lock's
// close-up after a new window size, every drawing rasterised anew (budget 100 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/Script.h"
#include "app/window/Offscreen.h"
#include "engine/Engine.h"
#include "game/GameComponents.h"

namespace {

using namespace kakera;

// Objects the renderer actually draws: visible, not faded out, inside their clip.
int Drawn(const Scene& scene) {
  int n = 0;
  for (const window::Placed& p : window::PlaceVisible(scene)) {
    const Rect& c = p.clip;
    bool inside =
        p.rect.x < c.x + c.w && p.rect.y < c.y + c.h && p.rect.x + p.rect.w > c.x && p.rect.y + p.rect.h > c.y;
    n += p.alpha > 0 && inside;
  }
  return n;
}

int ArtItems(const window::DrawList& list) {
  return static_cast<int>(std::count_if(list.items.begin(), list.items.end(),
                                        [](const window::DrawItem& d) { return d.kind == window::DrawKind::Art; }));
}

struct View {
  ComponentRegistry reg;
  std::unique_ptr<Engine> engine;
};

// The game played by a screenshot script up to one of its views.
std::unique_ptr<View> Play(const std::string& name) {
  auto v = std::make_unique<View>();
  RegisterGameComponents(v->reg);
  EngineOptions o;
  o.dataDir = std::filesystem::path(KAKERA_SOURCE_DIR) / "data";
  o.saveDir = std::filesystem::temp_directory_path() / ("kakera-renderbench-" + std::to_string(::getpid()) + name);
  std::filesystem::remove_all(o.saveDir);
  v->engine = std::make_unique<Engine>(v->reg, o);
  const std::string path = std::string(KAKERA_SOURCE_DIR) + "/docs/screenshots/scripts/" + name + ".script";
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<ScriptLine> lines;
  std::string error;
  v->engine->Start("TitleScene");
  ScriptResult r;
  if (!ParseScript(text.str(), path, lines, error) ||
      (r = ScriptRunner(*v->engine, false).Run(lines, path)).status != ScriptResult::Done) {
    std::cerr << (error.empty() ? r.message : error) << '\n';
    return nullptr;
  }
  return v;
}

void BM_RenderBusiestGameView(benchmark::State& state) {
  std::unique_ptr<View> busiest;
  std::string label;
  int most = -1;
  for (const char* name : {"room1", "lock", "fragments"}) {
    auto v = Play(name);
    if (!v) return state.SkipWithError("a screenshot script failed");
    if (int n = Drawn(v->engine->scene()); n > most) {
      most = n;
      busiest = std::move(v);
      label = std::string(name) + ", " + std::to_string(n) + " objects";
    }
  }
  window::Offscreen out(1080, 1920, [](std::string_view, std::string_view text) { std::cerr << text << '\n'; });
  if (!out.ok()) return state.SkipWithError(out.error().c_str());
  out.Draw(busiest->engine->scene());  // fills the caches
  const int art = ArtItems(out.drawn());
  if (art == 0) return state.SkipWithError("the busiest view draws no art");
  for (auto _ : state) {
    out.Redraw();  // the whole frame, not only what changed
    out.Draw(busiest->engine->scene());
  }
  state.SetLabel(label + ", " + std::to_string(art) + " art items");
  state.counters["budget_ms"] = 8;
}
BENCHMARK(BM_RenderBusiestGameView)->Unit(benchmark::kMillisecond);

void BM_RenderArtForNewWindowSize(benchmark::State& state) {
  auto room = Play("room1");
  if (!room) return state.SkipWithError("the room 1 script failed");
  Scene& scene = room->engine->scene();
  const int layer = scene.Find("cutInLayer"), closeUp = scene.Find("cutInAns01_01");
  if (layer < 0 || closeUp < 0) return state.SkipWithError("no cutInLayer or cutInAns01_01 in the game scene");
  window::Offscreen out(1080, 1920, [](std::string_view, std::string_view text) { std::cerr << text << '\n'; });
  if (!out.ok()) return state.SkipWithError(out.error().c_str());
  int art = 0;
  for (auto _ : state) {
    out.DropCache();
    out.Draw(scene);
    art = ArtItems(out.drawn());
    scene.nodes[layer].activeSelf = scene.nodes[closeUp].activeSelf = true;
    out.Draw(scene);
    art += ArtItems(out.drawn());
    state.PauseTiming();
    scene.nodes[layer].activeSelf = scene.nodes[closeUp].activeSelf = false;
    state.ResumeTiming();
  }
  state.SetLabel(std::to_string(art) + " art items in the two frames");
  state.counters["budget_ms"] = 100;
}
BENCHMARK(BM_RenderArtForNewWindowSize)->Unit(benchmark::kMillisecond);

}  // namespace

// ---------------------------------------------------------------- 2160x3840
// The busiest view on a 4K portrait screen: a frame drawn whole (the window was exposed, or
// everything under it moved), a frame of a full-screen fade over it, and the first frame of a
// new window at that size, every drawing rasterised anew.
namespace {

constexpr int k4KW = 2160, k4KH = 3840;

// Apart, so a profiler can collect the measured frames alone (callgrind --toggle-collect=*WholeFrame*).
[[gnu::noinline]] void WholeFrame(window::Offscreen& out, const Scene& scene) {
  out.Redraw();  // the whole frame, not only what changed
  out.Draw(scene);
}

std::unique_ptr<View> Busiest() {
  std::unique_ptr<View> busiest;
  int most = -1;
  for (const char* name : {"room1", "lock", "fragments"}) {
    auto v = Play(name);
    if (!v) return nullptr;
    if (int n = Drawn(v->engine->scene()); n > most) {
      most = n;
      busiest = std::move(v);
    }
  }
  return busiest;
}

void BM_RenderBusiestGameView4K(benchmark::State& state) {
  auto busiest = Busiest();
  if (!busiest) return state.SkipWithError("a screenshot script failed");
  window::Offscreen out(k4KW, k4KH, [](std::string_view, std::string_view text) { std::cerr << text << '\n'; });
  if (!out.ok()) return state.SkipWithError(out.error().c_str());
  out.Draw(busiest->engine->scene());  // fills the caches
  for (auto _ : state) WholeFrame(out, busiest->engine->scene());
  state.counters["budget_ms"] = 8;
}
BENCHMARK(BM_RenderBusiestGameView4K)->Unit(benchmark::kMillisecond);

// The game's own full-screen cover (blackOut01) over the busiest view, its alpha new every frame.
void BM_RenderFadeFrame4K(benchmark::State& state) {
  auto busiest = Busiest();
  if (!busiest) return state.SkipWithError("a screenshot script failed");
  Scene& scene = busiest->engine->scene();
  const int cover = scene.Find("blackOut01");
  if (cover < 0) return state.SkipWithError("no blackOut01 in the game scene");
  scene.nodes[cover].activeSelf = true;
  window::Offscreen out(k4KW, k4KH, [](std::string_view, std::string_view text) { std::cerr << text << '\n'; });
  if (!out.ok()) return state.SkipWithError(out.error().c_str());
  window::FrameExtras extras;
  out.Draw(scene, false, &extras);
  int step = 0;
  for (auto _ : state) {
    extras.overrides[cover].alpha = static_cast<float>(1 + step++ % 99) / 100.0f;
    out.Draw(scene, false, &extras);
  }
  state.counters["budget_ms"] = 8;
}
BENCHMARK(BM_RenderFadeFrame4K)->Unit(benchmark::kMillisecond);

void BM_RenderFirstFrame4K(benchmark::State& state) {
  auto room = Play("room1");
  if (!room) return state.SkipWithError("the room 1 script failed");
  for (auto _ : state) {
    window::Offscreen out(k4KW, k4KH, [](std::string_view, std::string_view text) { std::cerr << text << '\n'; });
    if (!out.ok()) return state.SkipWithError(out.error().c_str());
    out.Draw(room->engine->scene());
  }
  state.counters["budget_ms"] = 150;
}
BENCHMARK(BM_RenderFirstFrame4K)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
