// SPDX-License-Identifier: GPL-3.0-or-later
// One engine for the tests, with its trace kept in memory: the real game (the default) or the
// fixture components, on their data or a test's own, with engine options of the test's choosing.
#pragma once
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FixtureComponents.h"
#include "TraceLines.h"
#include "game/GameComponents.h"
#include "app/Script.h"
#include "engine/Engine.h"
#include "engine/FieldAccess.h"
#include "game/GameManager.h"
#include "services/SaveService.h"

namespace kakera::testing {

inline std::filesystem::path FixtureData() { return std::filesystem::path(KAKERA_SOURCE_DIR) / "tests/fixtures/data"; }
inline std::filesystem::path GameData() { return std::filesystem::path(KAKERA_SOURCE_DIR) / "data"; }

// An empty folder of its own under the temporary directory.
inline std::filesystem::path FreshDir(const std::string& tag) {
  static int n = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("kakera-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Engine options as a player's machine gives them: its language, the ad and consent modes.
inline EngineOptions Options(std::string locale = "en_US", std::string ads = "reward", std::string consent = "") {
  EngineOptions o;
  o.systemLocale = std::move(locale);
  o.adsMode = std::move(ads);
  o.consentMode = std::move(consent);
  return o;
}

// What a harness runs. The engine's default folders stand for the chosen components' own data
// and for a fresh save folder.
struct Setup {
  std::string start = "GameScene";
  bool fixtures = false;  // Alpha, Beta and Keeper on tests/fixtures/data, not the game
  EngineOptions engine;
  bool keepErrors = false;  // error log lines go to `errors`, the rest nowhere

  static Setup Fixtures(std::string start = "FixtureA") { return {std::move(start), true, {}, false}; }
  // The long-running player's: the title first, a machine's options, errors kept for its checks.
  static Setup Player(std::string start = "TitleScene") { return {std::move(start), false, Options(), true}; }
};

class Harness {
 public:
  explicit Harness(Setup setup = {}) {
    if (setup.fixtures) fixture::RegisterFixtures(registry);
    else RegisterGameComponents(registry);
    EngineOptions& o = setup.engine;
    if (o.dataDir == EngineOptions().dataDir) o.dataDir = setup.fixtures ? FixtureData() : GameData();
    if (o.saveDir == EngineOptions().saveDir) o.saveDir = FreshDir("save");
    engine = std::make_unique<Engine>(registry, o);
    if (setup.keepErrors)
      engine->SetLogSink([this](std::string_view level, std::string_view text) {
        if (level == "error") errors.emplace_back(text);
      });
    engine->trace().Attach(&out);
    engine->Start(setup.start);
  }
  explicit Harness(std::string start, EngineOptions o = {}) : Harness(Setup{std::move(start), false, std::move(o)}) {}
  // The game again on another harness's save folder (or any other).
  Harness(std::string start, const std::filesystem::path& saveDir) : Harness(std::move(start), WithSaveDir(saveDir)) {}
  Harness(const Harness&) = delete;  // the engine keeps the registry's and the trace's address
  Harness& operator=(const Harness&) = delete;

  Scene& scene() { return engine->scene(); }
  template <class T>
  T& Get() {
    auto* c = dynamic_cast<T*>(scene().FindComponent(T::StaticClass().name));
    if (!c) throw std::runtime_error("no " + T::StaticClass().name + " in " + scene().name);
    return *c;
  }
  GameManager& gm() { return Get<GameManager>(); }
  fixture::Alpha& alpha() { return Get<fixture::Alpha>(); }
  bool InGame() { return scene().name == "GameScene"; }
  std::filesystem::path SaveDir() const { return engine->options().saveDir; }
  std::filesystem::path SaveFile() const { return SaveDir() / std::string(SaveService::kFileName); }

  int Id(const std::string& name) {
    int id = scene().Find(name);
    if (id < 0) throw std::runtime_error("no object " + name + " in " + scene().name);
    return id;
  }
  bool Shown(const std::string& name) { return scene().Visible(Id(name)); }
  bool ActiveSelf(const std::string& name) { return scene().nodes[Id(name)].activeSelf; }
  const std::string& Label(const std::string& name) { return scene().nodes[Id(name)].label; }
  // The world-space centre of an object; its id.
  int Centre(const std::string& name, float& x, float& y) {
    int id = Id(name);
    Rect r = scene().WorldRect(id);
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return id;
  }

  // A state forced from outside, as a restored game or an earlier step would leave it.
  void SetShown(SceneObject obj, bool shown) { engine->SetShown(obj, shown); }
  void SetShown(const std::string& name, bool shown) { SetShown(SceneObject{Id(name)}, shown); }
  // Quietly, as a save put back at load leaves it: no trace line, no tween.
  void Force(const std::string& name, bool shown) { scene().nodes[Id(name)].activeSelf = shown; }
  void SetFlags(std::initializer_list<std::string> names, bool value = true) {
    for (const auto& n : names) ASSERT_EQ(WriteField(gm(), n, value ? "true" : "false"), "") << n;
  }
  bool Flag(const std::string& name) {
    auto v = ReadField(gm(), name);
    if (!v) throw std::runtime_error("no flag " + name + " on GameManager");
    return *v == "true";
  }

  // A handler called as a scene's button calls it (GameManager's when no component is named).
  void Call(const std::string& handler) { Call("GameManager", handler); }
  void Call(const std::string& comp, const std::string& handler) {
    Component* c = scene().FindComponent(comp);
    if (!c) throw std::runtime_error("no " + comp + " in " + scene().name);
    const HandlerEntry* entry = c->Class().handlers->Find(handler);
    if (!entry) throw std::runtime_error("no handler " + comp + "." + handler);
    engine->CallScript(*c, *entry, {});
  }
  // Script lines run as the runner runs them (strict taps); "" or the failure.
  std::string Script(const std::string& text) {
    std::vector<ScriptLine> lines;
    std::string error;
    if (!ParseScript(text, "line", lines, error)) return error;
    ScriptResult r = ScriptRunner(*engine, true).Run(lines, "line");
    return r.status == ScriptResult::Done ? std::string() : r.message;
  }

  // A tap at the object's centre through hit-testing, as a player's; the name of what it hit,
  // "" for nothing.
  std::string Tap(const std::string& name) {
    int hit = Tap(Id(name));
    return hit < 0 ? "" : scene().nodes[hit].name();
  }
  int Tap(int id) {
    Rect r = scene().WorldRect(id);
    return engine->Tap(r.x + r.w / 2, r.y + r.h / 2);
  }
  // The first button in reach that calls the handler ("Comp.Handler"), -1 for none.
  int ReachableCalling(const std::string& handler) {
    for (int id : ReachableButtons(scene()))
      for (const auto& c : scene().nodes[id].def->calls)
        if (c.comp + "." + c.handler == handler) return id;
    return -1;
  }
  bool Reachable(const std::string& handler) { return ReachableCalling(handler) >= 0; }

  // Fixed frames, until the game quits.
  void Frames(long long n) {
    for (long long i = 0; i < n && !engine->quitting(); ++i) engine->FixedFrame();
  }
  // Whole frames for `seconds`, across scene loads.
  void RunFor(double seconds) { Frames(std::llround(seconds / engine->options().dt)); }
  // The scene's clock on by `seconds`; a scene change ends the wait.
  void Wait(double seconds) {
    Micros end = scene().now + ToMicros(seconds);
    std::string name = scene().name;
    while (scene().now < end && scene().name == name) engine->FixedFrame();
  }
  void WaitUntil(double sceneSeconds) {
    while (ToSeconds(scene().now) + 1e-9 < sceneSeconds) engine->FixedFrame();
  }
  // Past the start-up steps (item bar at 0.1 s, white cover at 1.5 s), trace cleared: t = 1.600.
  void Settle() {
    Wait(1.6);
    Take();
  }
  // Frames while steps are pending, at most `maxSeconds`.
  void Idle(double maxSeconds) {
    for (long long n = std::llround(maxSeconds / engine->options().dt); n > 0 && engine->HasPendingWork(); --n)
      engine->FixedFrame();
  }
  // Frames until the named scene has run `after` seconds, at most `limit` seconds in all.
  bool WaitForScene(const std::string& name, double after, double limit = 30) {
    for (long long n = std::llround(limit / engine->options().dt); n > 0; --n) {
      if (scene().name == name && ToSeconds(scene().now) >= after) return true;
      engine->FixedFrame();
    }
    return false;
  }
  // Frames until the game's chains have ended, as its way out through the menu waits before it
  // saves; false if they still run after `limit` seconds. A chain that leaves the game scene (a
  // confirmed restart, the roof) ends the wait too.
  bool WaitForChains(double limit = 60) {
    for (long long n = std::llround(limit / engine->options().dt); n > 0; --n) {
      if (!InGame() || gm().ChainEnd() < 0) return true;
      engine->FixedFrame();
    }
    return false;
  }

  // The trace since the last take, summarised (only the ops the filter keeps); then forgotten.
  Lines Take(const Ops& ops = {}) { return TakeTrace(out, ops); }
  // The same as the JSON lines the engine wrote.
  std::string TakeJson() {
    std::string t = out.str();
    out.str({});
    return t;
  }

  ComponentRegistry registry;
  std::ostringstream out;
  std::unique_ptr<Engine> engine;
  std::vector<std::string> errors;

 private:
  static EngineOptions WithSaveDir(const std::filesystem::path& dir) {
    EngineOptions o;
    o.saveDir = dir;
    return o;
  }
};

// Shared small helpers of the game tests.
inline std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace kakera::testing
