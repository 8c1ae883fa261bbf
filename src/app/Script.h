#pragma once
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
bool ParseScript(std::string_view text, const std::string& file, std::vector<ScriptLine>& out,
                 std::string& error);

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

// Plays script lines against a started engine.
class ScriptRunner {
 public:
  ScriptRunner(Engine& engine, bool strict) : engine_(engine), strict_(strict) {}
  ScriptResult Run(const std::vector<ScriptLine>& lines, const std::string& file);

 private:
  // Returns an error message, empty on success.
  std::string Step(const ScriptLine& line);
  std::string Tap(const std::string& obj);
  std::string Use(const std::string& handler);
  std::string Press(const std::string& obj);
  std::string Wait(double seconds);
  std::string Idle(double maxSeconds);
  std::string Call(const std::string& target);
  std::string Set(const std::string& target, const std::string& value);
  std::string Expect(const ScriptLine& line);
  std::string Dump(const std::string& path);
  int ObjectOrError(const std::string& name, std::string& error);

  Engine& engine_;
  bool strict_;
};

}  // namespace kakera
