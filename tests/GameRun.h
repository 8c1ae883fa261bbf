// The real game's components on the real (or a test's own) scene data, with engine options of
// the test's choosing: system language, ad and consent modes, window or headless.
#pragma once
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "Harness.h"

namespace kakera::testing {

class GameRun {
 public:
  explicit GameRun(const std::string& start, EngineOptions o = {}) {
    RegisterGameComponents(registry);
    if (o.dataDir == "data") o.dataDir = GameData();
    if (o.saveDir == ".") o.saveDir = FreshDir("save");
    engine = std::make_unique<Engine>(registry, o);
    engine->trace().Attach(&out);
    engine->Start(start);
  }
  GameRun(const GameRun&) = delete;  // the engine keeps the registry's and the trace's address
  GameRun& operator=(const GameRun&) = delete;

  Scene& scene() { return engine->scene(); }
  template <class T>
  T& Get() {
    return *dynamic_cast<T*>(scene().FindComponent(T::StaticClass().name));
  }
  int Id(const std::string& name) {
    int id = scene().Find(name);
    if (id < 0) throw std::runtime_error("no object " + name + " in " + scene().name);
    return id;
  }
  bool Shown(const std::string& name) { return scene().Visible(Id(name)); }
  const std::string& Label(const std::string& name) { return scene().nodes[Id(name)].label; }
  void Call(const std::string& comp, const std::string& handler) {
    Component* c = scene().FindComponent(comp);
    if (!c) throw std::runtime_error("no " + comp + " in " + scene().name);
    engine->CallScript(*c, *c->Class().handlers->Find(handler), {});
  }
  // A tap at the object's centre, through hit-testing, as a player's.
  void Tap(const std::string& name) {
    Rect r = scene().WorldRect(Id(name));
    engine->Tap(r.x + r.w / 2, r.y + r.h / 2);
  }
  // Whole frames, across scene loads.
  void Wait(double seconds) {
    auto frames = std::llround(seconds / engine->options().dt);
    for (long long i = 0; i < frames; ++i) engine->FixedFrame();
  }
  void WaitUntil(double sceneSeconds) {
    while (ToSeconds(scene().now) + 1e-9 < sceneSeconds) engine->FixedFrame();
  }
  std::vector<std::string> Take(const Ops& ops = {}) { return TakeTrace(out, ops); }

  ComponentRegistry registry;
  std::ostringstream out;
  std::unique_ptr<Engine> engine;
};

}  // namespace kakera::testing
