// An engine on the fixture scenes with its trace kept in memory and summarised as short lines.
#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FixtureComponents.h"
#include "TraceLines.h"
#include "engine/Engine.h"

namespace kakera::testing {

inline std::filesystem::path FixtureData() { return std::filesystem::path(KAKERA_SOURCE_DIR) / "tests/fixtures/data"; }

class Harness {
 public:
  explicit Harness(std::string start = "FixtureA", EngineOptions options = {}) {
    fixture::RegisterFixtures(registry);
    options.dataDir = FixtureData();
    engine = std::make_unique<Engine>(registry, options);
    engine->trace().Attach(&out);
    engine->Start(start);
  }
  fixture::Alpha& alpha() { return *dynamic_cast<fixture::Alpha*>(engine->scene().FindComponent("Alpha")); }
  void Call(const std::string& comp, const std::string& handler) {
    Component* c = engine->scene().FindComponent(comp);
    engine->CallScript(*c, *c->Class().handlers->Find(handler), {});
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->FixedFrame();
  }
  // Summaries of the trace so far, then forgets them.
  std::vector<std::string> Take(const Ops& ops = {}) { return TakeTrace(out, ops); }
  int Centre(const std::string& name, float& x, float& y) {
    int id = engine->scene().Find(name);
    Rect r = engine->scene().WorldRect(id);
    x = r.x + r.w / 2;
    y = r.y + r.h / 2;
    return id;
  }

  ComponentRegistry registry;
  std::ostringstream out;
  std::unique_ptr<Engine> engine;
};

}  // namespace kakera::testing
