// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kakera {

class Engine;
class Scene;

struct ScriptLine {
  int number = 0;
  std::string cmd;
  std::vector<std::string> args;
};

struct ScriptResult {
  enum Status { Done, LineFailed, BadData } status = Done;
  std::string message;  // "FILE:LINE: reason"
};

// Parses a whole script; a bad line is reported before anything runs.
bool ParseScript(std::string_view text, const std::string& file, std::vector<ScriptLine>& out, std::string& error);

// Where a tap at the centre of a visible object lands: the object itself when nothing covers
// it, else what lies on top (-1 for nothing).
int CentreHit(const Scene& scene, int id);

// Every visible button that a tap at its centre reaches, in scene order: what a player can
// press at this moment.
std::vector<int> ReachableButtons(const Scene& scene);

// A quit first lets pending steps run, at most this much game time, so that the game's quit save
// never holds half a chain. Frames cost microseconds: the window's quit still ends at once.
inline constexpr double kQuitSettleSeconds = 10;

// The state dump the runner writes: the engine's, and whether the save file is there.
std::string DumpText(Engine& engine);

// A handler a script names without its component is one of GameManager's.
std::string WithDefaultComponent(std::string_view handler);

// Plays script lines against a started engine.
class ScriptRunner {
 public:
  ScriptRunner(Engine& engine, bool strict) : engine_(engine), strict_(strict) {}
  ScriptResult Run(const std::vector<ScriptLine>& lines, const std::string& file);
  // Called after every line that went through, with its command (the screenshot mode's views).
  void AfterEachLine(std::function<void(const std::string& cmd)> f) { afterLine_ = std::move(f); }

  // Every command of the script language: how many words follow it, what the first one must be
  // (checked before anything runs) and what plays it. Each returns an error message, empty on
  // success.
  struct Command {
    enum class First { Any, Seconds, Probe };  // Probe: shown, hidden, scene or COMPONENT.FIELD
    std::string_view name;
    int min, max;
    First first;
    std::string (ScriptRunner::*run)(const ScriptLine&);
  };
  static std::span<const Command> Commands();
  static const Command* FindCommand(std::string_view name);

 private:
  std::string Step(const ScriptLine& line);
  std::string Tap(const ScriptLine& l);
  std::string Use(const ScriptLine& l);
  std::string Press(const ScriptLine& l);
  std::string Wait(const ScriptLine& l);
  std::string Idle(const ScriptLine& l);
  std::string Call(const ScriptLine& l);
  std::string Set(const ScriptLine& l);
  std::string Expect(const ScriptLine& l);
  std::string Dump(const ScriptLine& l);
  std::string Quit(const ScriptLine& l);
  void Settle(double maxSeconds);
  int ObjectOrError(const std::string& name, std::string& error);

  Engine& engine_;
  bool strict_;
  std::function<void(const std::string&)> afterLine_;
};

}  // namespace kakera
