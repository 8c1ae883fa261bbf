#include "app/Headless.h"

#include <fstream>
#include <iostream>

#include "app/Script.h"
#include "platform/Engine.h"
#include "platform/Errors.h"
#include "platform/FieldAccess.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/SystemLanguage.h"

namespace kakera {

std::string MakeEngineOptions(const RunOptions& run, const std::filesystem::path& installData, EngineOptions& out) {
  if (run.dataDir) {
    out.dataDir = *run.dataDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(out.dataDir / "scenes", ec))
      return "data folder '" + *run.dataDir + "' has no scenes/ folder";
  } else if (auto found = FindDataDir(installData)) {
    out.dataDir = *found;
  } else {
    return "cannot find the game data (a data/ folder with scenes/); use --data DIR";
  }
  out.saveDir = run.saveDir ? std::filesystem::path(*run.saveDir) : DefaultSaveDir();
  out.systemLocale = run.systemLanguage ? *run.systemLanguage : LocaleTagFromEnvironment();
  out.adsMode = run.ads;
  out.consentMode = run.consent;
  out.headless = run.headless || !run.screenshot.empty();
  out.dt = run.dt;
  return {};
}

int RunHeadless(const RunOptions& run, const EngineOptions& engineOptions, const ComponentRegistry& registry,
                std::ostream& err, const std::function<int(Engine&)>& finish) {
  std::vector<ScriptLine> lines;
  if (!run.script.empty()) {
    std::optional<std::string> text = ReadWholeFile(run.script);
    if (!text) {
      err << "kakera: cannot read script '" << run.script << "'\n";
      return 2;
    }
    std::string parseError;
    if (!ParseScript(*text, run.script, lines, parseError)) {
      err << parseError << '\n';
      return 1;
    }
  }

  std::ofstream traceFile;
  Engine engine(registry, engineOptions);
  if (!run.tracePath.empty()) {
    traceFile.open(run.tracePath, std::ios::binary | std::ios::trunc);
    if (!traceFile) {
      err << "kakera: cannot write trace '" << run.tracePath << "'\n";
      return 2;
    }
    engine.trace().Attach(&traceFile);
  }
  if (run.verbose)
    engine.SetLogSink([&err](std::string_view level, std::string_view line) { err << level << ": " << line << '\n'; });

  ScriptResult result;
  try {
    engine.Start(run.startScene);
    ScriptRunner runner(engine, run.strict);
    result = runner.Run(lines, run.script);
  } catch (const DataError& e) {
    for (const auto& p : e.problems()) err << p << '\n';
    return 2;
  } catch (const std::exception& e) {
    err << "kakera: " << e.what() << '\n';
    return 1;
  }
  int status = 0;
  if (result.status != ScriptResult::Done) {
    err << result.message << '\n';
    status = result.status == ScriptResult::BadData ? 2 : 1;
  }
  if (!run.dumpPath.empty() && engine.started()) {
    std::ofstream dump(run.dumpPath, std::ios::binary | std::ios::trunc);
    dump << StateDump(engine).dump(1) << '\n';
    if (!dump) {
      err << "kakera: cannot write dump '" << run.dumpPath << "'\n";
      if (status == 0) status = 2;
    }
  }
  if (status == 0 && finish && engine.started()) {
    try {
      status = finish(engine);
    } catch (const std::exception& e) {
      err << "kakera: " << e.what() << '\n';
      status = 1;
    }
  }
  traceFile.flush();
  return status;
}

}  // namespace kakera
