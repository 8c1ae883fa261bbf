// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/FrontEnd.h"

#include <iostream>

#include "app/Headless.h"
#include "app/window/Offscreen.h"
#include "app/window/TextLanguage.h"
#include "app/window/ViewShots.h"
#include "app/window/Window.h"
#include "engine/Engine.h"

namespace kakera::window {
namespace {

int Screenshots(const RunOptions& run, const EngineOptions& options, const ComponentRegistry& registry) {
  if (!run.screenshotViews.empty()) {
    ViewShots shots(run.screenshotViews, run.screenshotW, run.screenshotH, std::cerr);
    if (!shots.ok()) return 2;
    return RunHeadless(
        run, options, registry, std::cerr, [&shots](Engine&) { return shots.Finish(); },
        [&shots](Engine& engine, const std::string& cmd) { shots.After(engine, cmd); });
  }
  return RunHeadless(run, options, registry, std::cerr, [&run](Engine& engine) {
    return WriteScreenshot(engine.scene(), run.screenshot, run.screenshotW, run.screenshotH, std::cerr,
                           TextLanguage(engine));
  });
}

// Stamped by the build of this library, not read from the game's.
constexpr FrontEnd kFrontEnd{KAKERA_VERSION, &RunWindow, &Screenshots};

}  // namespace
}  // namespace kakera::window

extern "C" const kakera::window::FrontEnd* kakera_front_end() { return &kakera::window::kFrontEnd; }
