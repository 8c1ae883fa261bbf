// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the script parser, the check the runner makes before anything runs.
// A refusal must name the line; an accepted script must parse again to the same lines from its
// own words, and then it plays against the small fixture scene (no dumps, little scene time),
// where every line either works or fails with a message, never crashes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string_view>

#include "FixtureComponents.h"
#include "app/Script.h"
#include "engine/Engine.h"

using namespace kakera;

namespace {

bool SameLines(const std::vector<ScriptLine>& a, const std::vector<ScriptLine>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].cmd != b[i].cmd || a[i].args != b[i].args) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;  // long inputs only repeat what short ones reach
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptLine> lines;
  std::string error;
  if (!ParseScript(text, "f", lines, error)) {
    if (error.rfind("f:", 0) != 0) std::abort();  // a refusal names the line
    return 0;
  }
  std::ostringstream words;
  for (const ScriptLine& l : lines) {
    words << l.cmd;
    for (const auto& a : l.args) words << ' ' << a;
    words << '\n';
  }
  std::vector<ScriptLine> again;
  if (!ParseScript(words.str(), "f", again, error) || !SameLines(lines, again)) std::abort();

  double seconds = 0;
  for (const ScriptLine& l : lines) {
    if (l.cmd == "dump") return 0;  // would write wherever the input says
    if (l.cmd == "wait" || l.cmd == "idle") seconds += l.args.empty() ? 120 : std::stod(l.args[0]);
  }
  if (seconds > 30) return 0;

  static ComponentRegistry* registry = [] {
    auto* r = new ComponentRegistry;
    fixture::RegisterFixtures(*r);
    return r;
  }();
  EngineOptions o;
  o.dataDir = std::filesystem::path(KAKERA_SOURCE_DIR) / "tests" / "fixtures" / "data";
  o.saveDir = std::filesystem::temp_directory_path() / "kakera-script-fuzz";
  o.headless = true;
  Engine engine(*registry, o);
  engine.Start("FixtureA");
  ScriptRunner runner(engine, true);
  ScriptResult r = runner.Run(lines, "f");
  if (r.status != ScriptResult::Done && r.message.empty()) std::abort();  // a failure says why
  return 0;
}
