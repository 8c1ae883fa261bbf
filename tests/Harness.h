// An engine on the fixture scenes with its trace kept in memory and summarised as short lines.
#pragma once
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FixtureComponents.h"
#include "engine/Engine.h"

namespace kakera::testing {

inline std::filesystem::path FixtureData() { return std::filesystem::path(KAKERA_SOURCE_DIR) / "tests/fixtures/data"; }

// "0.500 Invoke Alpha.StepA", "0.017 Log Alpha update", "0.000 SceneStart FixtureA" ...
inline std::string Summary(const nlohmann::json& j) {
  char t[32];
  std::snprintf(t, sizeof t, "%.3f ", j["t"].get<double>());
  std::string op = j["op"], s = t + op;
  auto f = [&](const char* k) { return j.contains(k) ? (j[k].is_string() ? j[k].get<std::string>() : j[k].dump()) : ""; };
  if (op == "Invoke" || op == "Call") s += " " + f("comp") + "." + f("handler");
  else if (op == "Schedule") s += " " + f("comp") + "." + f("handler") + " " + f("delay");
  else if (op == "Log") s += " " + f("text");
  else if (op == "SetShown") s += " " + f("obj") + " " + f("shown");
  else if (op == "Press" || op == "PlayClip") s += " " + f("obj");
  else if (op == "LoadScene" || op == "SceneStart") s += " " + f("name");
  else if (op == "PlaySe") s += " " + f("slot") + " " + f("clip");
  else if (op == "OpenUrl") s += " " + f("url");
  else if (op == "Mixer") s += " " + f("param") + " " + f("db");
  return s;
}

// The trace lines written so far (only the given ops, if any), summarised; then forgets them.
template <class Summarise = std::string (*)(const nlohmann::json&)>
std::vector<std::string> TakeTrace(std::ostringstream& out, const std::vector<std::string>& onlyOps = {},
                                   Summarise summarise = Summary) {
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string l; std::getline(in, l);) {
    auto j = nlohmann::json::parse(l);
    if (onlyOps.empty() || std::find(onlyOps.begin(), onlyOps.end(), j["op"]) != onlyOps.end())
      lines.push_back(summarise(j));
  }
  out.str({});
  return lines;
}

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
  std::vector<std::string> Take(const std::vector<std::string>& onlyOps = {}) { return TakeTrace(out, onlyOps); }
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
