// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Headless.h"

#include <iostream>
#include <optional>

#include "app/Script.h"
#include "app/ViewName.h"
#include "app/audio/BoundClips.h"
#include "app/audio/Capture.h"
#include "app/audio/Mood.h"
#include "app/audio/Wav.h"
#include "engine/Engine.h"
#include "engine/Errors.h"
#include "engine/Files.h"
#include "services/Paths.h"
#include "services/SystemLanguage.h"

namespace kakera {

// Plays the game from a script and turns the outcome into an exit status. MakeEngineOptions
// resolves folders and modes; RunHeadless then reads the script, attaches trace, log and sound
// capture to a new engine, and hands over to Play, which starts the scene, runs the script, writes
// the dump and calls finish. Sounds reach the capture through CaptureOut, which first brings it up
// to the engine's clock. The WAV and trace are completed last, and a failure there sets the status
// only if it was still 0.
std::string MakeEngineOptions(const RunOptions& run, const std::filesystem::path& installData, EngineOptions& out) {
  if (run.dataDir) {
    out.dataDir = *run.dataDir;
    std::error_code ec;
    // With an error_code the check does not throw: a path that cannot be examined counts as having
    // no scenes folder. A folder given by the user is not replaced by a found one.
    if (!std::filesystem::is_directory(out.dataDir / "scenes", ec))
      return "data folder '" + *run.dataDir + "' has no scenes/ folder";
  } else if (auto found = FindDataDir(installData)) {
    out.dataDir = *found;
  } else {
    std::string tried;
    for (const auto& c : DataDirCandidates(installData)) tried += (tried.empty() ? "" : ", ") + c.string();
    return "cannot find the game data (a folder with scenes/) in " + tried + "; use --data DIR";
  }
  out.saveDir = run.saveDir ? std::filesystem::path(*run.saveDir) : DefaultSaveDir();
  out.systemLocale = run.systemLanguage ? *run.systemLanguage : LocaleTagFromEnvironment();
  out.adsMode = run.ads;
  out.consentMode = run.consent;
  // Drawing screenshots plays the script headless as well, so either option sets this.
  out.headless = run.headless || run.drawsScreenshots();
  out.dt = run.dt;
  return {};
}

namespace {

// The script on the started engine, then the dump and `finish`; the exit status.
int Play(const RunOptions& run, Engine& engine, std::ostream& err, const std::function<int(Engine&)>& finish,
         const std::function<void(Engine&, const std::string&)>& eachLine, const std::vector<ScriptLine>& lines) {
  ScriptResult result;
  try {
    engine.Start(run.startScene);
    ScriptRunner runner(engine, run.strict);
    if (eachLine) runner.AfterEachLine([&](const std::string& cmd) { eachLine(engine, cmd); });
    result = runner.Run(lines, run.script);
  } catch (const DataError& e) {
    // Bad data prints each of its problems and gives status 2, any other exception gives 1. Both
    // return before the dump and finish.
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
  // A script that failed still gets its dump, and a dump that cannot be written does not replace
  // the script's own status. The engine must have started, as the dump describes its state.
  if (!run.dumpPath.empty() && engine.started()) {
    if (std::string why = WriteWholeFile(run.dumpPath, DumpText(engine)); !why.empty()) {
      err << "kakera: cannot write dump '" << run.dumpPath << "': " << why << '\n';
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
  return status;
}

constexpr Micros kRingOut = 1000000;  // the capture runs on past the script, for the last sounds' tails

// The engine's sounds into the capture, which first catches up with the engine's clock and view.
class CaptureOut : public AudioOut {
 public:
  CaptureOut(Engine& engine, audio::Capture& capture) : engine_(engine), capture_(capture) {}
  // Must run before an event is passed on: the capture advances to the engine's present time under
  // the mood of the current scene and view, and the new clip or level applies from there. A
  // nonzero extra runs it on past the engine's clock.
  void Sync(Micros extra = 0) {
    const Scene& scene = engine_.scene();
    capture_.Sync(engine_.played() + extra, audio::MoodFor(scene.name, ViewName(scene)));
  }
  void PlayClip(std::string_view clip) override {
    Sync();
    capture_.PlayClip(clip);
  }
  void SetParam(std::string_view param, double db) override {
    Sync();
    capture_.SetParam(param, db);
  }

 private:
  Engine& engine_;
  audio::Capture& capture_;
};

}  // namespace

int RunHeadless(const RunOptions& run, const EngineOptions& engineOptions, const ComponentRegistry& registry,
                std::ostream& err, const std::function<int(Engine&)>& finish,
                const std::function<void(Engine&, const std::string&)>& eachLine,
                const std::function<void(const audio::Capture&)>& heard) {
  // The script is read and parsed before the engine or the trace file exists, so a bad one leaves
  // no trace behind: status 2 if unreadable, 1 if it does not parse.
  std::vector<ScriptLine> lines;
  if (!run.script.empty()) {
    FileRead file = ReadFile(run.script, FileKind::Script);
    if (!file.ok()) {
      err << "kakera: cannot read script '" << run.script << "': " << file.why << '\n';
      return 2;
    }
    std::string parseError;
    if (!ParseScript(file.bytes, run.script, lines, parseError)) {
      err << parseError << '\n';
      return 1;
    }
  }

  // Declared ahead of the engine so that it is destroyed after it: the engine's trace holds a
  // pointer to this stream, even on the early returns below.
  std::optional<OutputFile> traceFile;
  Engine engine(registry, engineOptions);
  if (!run.tracePath.empty()) {
    traceFile.emplace(run.tracePath);
    if (!traceFile->error().empty()) {
      err << "kakera: cannot write trace '" << run.tracePath << "': " << traceFile->error() << '\n';
      return 2;
    }
    engine.trace().Attach(&traceFile->stream());
  }
  if (run.verbose)
    engine.SetLogSink([&err](std::string_view level, std::string_view line) { err << level << ": " << line << '\n'; });

  // Order matters: the capture is built on the sound and captureOut on the capture, and
  // destruction runs the other way round.
  std::optional<audio::GameAudio> sound;
  std::optional<audio::Capture> capture;
  std::optional<CaptureOut> captureOut;
  std::function<void(Engine&, const std::string&)> lineHook = eachLine;
  if (!run.audioOut.empty() || heard) {
    sound.emplace(engineOptions.dataDir,
                  [&err](std::string_view level, std::string_view text) { err << level << ": " << text << '\n'; });
    std::string why;
    try {
      why = sound->Expect(audio::BoundClips(engine.library(), engineOptions.dataDir / "scenes"));
    } catch (const DataError& e) {
      for (const auto& p : e.problems()) err << p << '\n';
      return 2;
    }
    // All at once here: a damaged file fails the run before anything plays.
    if (why.empty()) why = sound->LoadEffects();
    if (!why.empty()) {
      err << "kakera: " << why << '\n';
      return 2;
    }
    capture.emplace(*sound);
    captureOut.emplace(engine, *capture);
    engine.SetAudio(&*captureOut);
    engine.SetAfterLoad([&] { captureOut->Sync(); });
    // Syncing after each line moves the capture on even when the line played nothing, and before
    // the caller's hook looks at the engine.
    lineHook = [&](Engine& e, const std::string& cmd) {
      captureOut->Sync();
      if (eachLine) eachLine(e, cmd);
    };
  }

  int status = Play(run, engine, err, finish, lineHook, lines);
  // A failed script is still rendered as far as it got, but an engine that never started has no
  // scene to sync with.
  if (capture && engine.started()) {
    captureOut->Sync(kRingOut);
    if (!run.audioOut.empty())
      if (std::string why = audio::WriteWav(run.audioOut, capture->samples()); !why.empty()) {
        err << "kakera: cannot write '" << run.audioOut << "': " << why << '\n';
        if (status == 0) status = 2;
      }
    if (heard) heard(*capture);
  }
  if (traceFile) {
    // A trace cut short (a full disk) is no trace: the run fails with it.
    engine.trace().Attach(nullptr);
    // The file is closed here and not left to its destructor, because a late write error must
    // still reach the exit status.
    if (std::string why = traceFile->Close(); !why.empty()) {
      err << "kakera: cannot write trace '" << run.tracePath << "': " << why << '\n';
      if (status == 0) status = 2;
    }
  }
  return status;
}

}  // namespace kakera
