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
  for (auto _ : state) out.Draw(busiest->engine->scene());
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
