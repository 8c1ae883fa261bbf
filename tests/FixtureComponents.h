// SPDX-License-Identifier: GPL-3.0-or-later
// Two small components and a survivor used by the engine tests and benchmarks.
#pragma once
#include <array>
#include <string_view>

#include "engine/Component.h"

namespace kakera::fixture {

// Gives the engine small components whose hooks do little but write a log line, so the order of
// the calls can be read from the log. Alpha also reports fields and bindings to visitors and has
// the methods its handler table calls. Beta has the same hooks with a single field, and Keeper
// asks to survive scene changes. The per-frame lines from Update appear just when chatty is set.
class Alpha : public ComponentOf<Alpha> {
 public:
  static constexpr std::string_view kName = "Alpha";
  static const HandlerRegistry& Handlers();

  SceneObject door, cover;
  std::vector<SceneObject> lamps;
  ClipTable SE{"SE"};
  std::string url;
  int count = 0;
  bool chatty = false;
  int mode = 0;
  // Three zeros. The parentheses matter: with braces, {3, 0} would make two elements, 3 and 0.
  std::vector<int> dials = std::vector<int>(3, 0);

  void OnSceneStart() override { LogInfo("Alpha start"); }
  void OnRestore() override { LogInfo("Alpha restore"); }
  void OnSceneStarted() override { LogInfo("Alpha started"); }
  void Update() override {
    if (chatty) LogInfo("Alpha update");
  }
  void OnQuit() override { LogInfo("Alpha quit"); }
  void VisitFields(FieldVisitor& v) override {
    // Static storage keeps the array alive after the call, should a visitor hold on to a view of
    // it.
    static constexpr std::array<std::string_view, 3> kModes{"Off", "Slow", "Fast"};
    v.Int("count", count);
    v.Bool("chatty", chatty);
    v.Enum("mode", mode, kModes);
    v.IntArray("dials", dials);
  }
  void VisitBindings(BindingVisitor& b) override {
    b.Object("door", door);
    b.Object("cover", cover);
    b.Objects("lamps", lamps, 2);
    b.Clips(SE, 2);
    b.Setting("url", url, Need::Optional);
  }

  void Press() {
    ++count;
    LogInfo("Alpha.Press");
  }
  // Serves StepA, StepB and StepC alike: the handler passes its own name, so StepB logs
  // "Alpha.StepB".
  void Step(const char* which) { LogInfo(std::string("Alpha.") + which); }
  void LogInfo2(const std::string& text) { LogInfo("Alpha says " + text); }
};

class Beta : public ComponentOf<Beta> {
 public:
  static constexpr std::string_view kName = "Beta";
  static const HandlerRegistry& Handlers();
  bool chatty = false;
  void OnSceneStart() override { LogInfo("Beta start"); }
  void OnRestore() override { LogInfo("Beta restore"); }
  void OnSceneStarted() override { LogInfo("Beta started"); }
  void Update() override {
    if (chatty) LogInfo("Beta update");
  }
  void OnQuit() override { LogInfo("Beta quit"); }
  void VisitFields(FieldVisitor& v) override { v.Bool("chatty", chatty); }
};

// Marks itself to outlive scene changes and keeps a step pending across the load.
class Keeper : public ComponentOf<Keeper> {
 public:
  static constexpr std::string_view kName = "Keeper";
  static const HandlerRegistry& Handlers();
  void OnSceneStarted() override { KeepAcrossScenes(); }
};

void RegisterFixtures(ComponentRegistry& registry);

}  // namespace kakera::fixture
