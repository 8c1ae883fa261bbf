// The real game's scenes and components, with a private save folder and the trace in memory.
#pragma once
#include <unistd.h>

#include <sstream>

#include "Harness.h"
#include "engine/FieldAccess.h"
#include "game/GameComponents.h"
#include "game/GameManager.h"

namespace kakera::testing {

class GameHarness {
 public:
  explicit GameHarness(std::string start = "GameScene", std::filesystem::path saveDir = {}) {
    RegisterGameComponents(registry);
    if (saveDir.empty()) {
      static int n = 0;
      saveDir = std::filesystem::temp_directory_path() /
                ("kakera-game-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
      std::filesystem::remove_all(saveDir);
    }
    EngineOptions o;
    o.dataDir = GameData();
    o.saveDir = saveDir;
    engine = std::make_unique<Engine>(registry, o);
    engine->trace().Attach(&out);
    engine->Start(start);
  }
  GameManager& gm() { return *dynamic_cast<GameManager*>(engine->scene().FindComponent("GameManager")); }
  bool Shown(const std::string& name) { return engine->scene().Visible(engine->scene().Find(name)); }
  bool ActiveSelf(const std::string& name) { return engine->scene().nodes.at(engine->scene().Find(name)).activeSelf; }
  void Call(const std::string& handler, const std::string& comp = "GameManager") {
    Component* c = engine->scene().FindComponent(comp);
    engine->CallScript(*c, *c->Class().handlers->Find(handler), {});
  }
  void Wait(double seconds) {
    Micros end = engine->scene().now + ToMicros(seconds);
    std::string scene = engine->scene().name;
    while (engine->scene().now < end && engine->scene().name == scene) engine->FixedFrame();
  }
  std::vector<std::string> Take(const std::vector<std::string>& onlyOps = {}) { return TakeTrace(out, onlyOps); }
  // Past the start-up steps (item bar at 0.1 s, white cover at 1.5 s), trace cleared: t = 1.600.
  void Settle() {
    Wait(1.6);
    Take();
  }
  std::filesystem::path SaveDir() const { return engine->options().saveDir; }

  ComponentRegistry registry;
  std::ostringstream out;
  std::unique_ptr<Engine> engine;
};

// Shared small helpers of the game tests.
inline std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }
// Trace lines without their time stamp.
inline std::vector<std::string> Steps(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) out.push_back(l.substr(l.find(' ') + 1));
  return out;
}
inline double At(const std::string& line) { return std::stod(line); }
inline bool Flag(GameHarness& h, const std::string& flag) { return *ReadField(h.gm(), flag) == "true"; }
// Taps the centre of an object through hit-testing; the name of what it hit, "" for nothing.
inline std::string TapCentre(GameHarness& h, const std::string& name) {
  auto& sc = h.engine->scene();
  Rect r = sc.WorldRect(sc.Find(name));
  int hit = h.engine->Tap(r.x + r.w / 2, r.y + r.h / 2);
  return hit < 0 ? "" : sc.nodes[hit].name();
}

}  // namespace kakera::testing
