// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "app/Args.h"
#include "app/Headless.h"
#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/Version.h"
#include "game/GameComponents.h"

#ifdef KAKERA_WINDOW
#include "app/window/FrontEnd.h"
#ifdef __EMSCRIPTEN__
#include "app/web/Browser.h"
#endif
#endif
#include "engine/Engine.h"

#ifndef KAKERA_INSTALL_DATA
// Only a fallback: a build that defines the path itself keeps its own.
#define KAKERA_INSTALL_DATA "/usr/local/share/kakera/data"
#endif

// Turns the command line into one run of the game and its exit status. Requests that only print
// come first and need neither game data nor a save folder; then the engine options are made, and
// one mode is picked in a fixed order: screenshots, headless, browser, window. Status 2 means bad
// arguments or options, 1 that the save folder, display or front end is not to be had; otherwise
// the chosen mode's own status is returned.
int main(int argc, char** argv) {
  // The first thing we do: the window's first-frame report counts from here, which leaves out
  // only the loader's work before main.
  const auto processStart = std::chrono::steady_clock::now();
  using namespace kakera;
  ParsedArgs parsed = ParseArgs(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::cerr << "kakera: " << parsed.error << "\n";
    return 2;
  }
  const RunOptions& run = parsed.options;
  if (run.help || run.version || run.helpMan) {
    // With several of these given, help wins over version, and version over the manual's options.
    std::cout << (run.help ? UsageText() : run.version ? "kakera " + std::string(Version()) + "\n" : ManOptions());
    return 0;
  }
  if (run.listHandlers) {
    ComponentRegistry all;
    RegisterGameComponents(all);
    for (const ComponentClass* cls : all.All())
      for (const HandlerEntry* h : cls->handlers->All()) std::cout << cls->name << '.' << h->name << '\n';
    return 0;
  }
  EngineOptions options;
  if (std::string err = MakeEngineOptions(run, KAKERA_INSTALL_DATA, options); !err.empty()) {
    std::cerr << "kakera: " << err << "\n";
    return 2;
  }
  // Held until the process ends: a second game on the same folder would overwrite this one's progress.
  std::unique_ptr<FolderLock> saveLock;
  // Leaves saveLock null and prints the reason when the folder cannot be taken; the caller then
  // ends with 1.
  auto lockSaveFolder = [&] {
    std::string why;
    saveLock = FolderLock::Take(options.saveDir, why);
    if (!saveLock) std::cerr << "kakera: " << why << "\n";
    return saveLock != nullptr;
  };
  // These modes need no display, so they lock here; the window locks only once a display is found.
  if ((run.drawsScreenshots() || run.headless) && !lockSaveFolder()) return 1;
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  if (!run.screenshotViews.empty()) {
#ifdef KAKERA_WINDOW
    const window::FrontEnd* frontEnd = window::LoadFrontEnd(std::cerr);
    return frontEnd ? frontEnd->screenshots(run, options, registry) : 1;
#else
    std::cerr << "kakera: this build has no renderer for --screenshot-views\n";
    return 1;
#endif
  }
  if (!run.screenshot.empty()) {
#ifdef KAKERA_WINDOW
    const window::FrontEnd* frontEnd = window::LoadFrontEnd(std::cerr);
    return frontEnd ? frontEnd->screenshots(run, options, registry) : 1;
#else
    std::cerr << "kakera: this build has no renderer for --screenshot\n";
    return 1;
#endif
  }
  if (run.headless) return RunHeadless(run, options, registry, std::cerr);
#if defined(KAKERA_WINDOW) && defined(__EMSCRIPTEN__)
  // Returns while the game runs on, so RunInBrowser copies run and options, and fills a registry
  // of its own: main's locals do not last.
  return web::RunInBrowser(run, options, processStart);  // a page has no display to look for
#endif

  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // An empty variable counts as unset. A named SDL video driver is enough by itself, since SDL has
  // drivers that need no display.
  if ((!display || !*display) && (!wayland || !*wayland) && (!driver || !*driver)) {
    std::cerr
        << "kakera: no display found (DISPLAY and WAYLAND_DISPLAY are unset); run with --headless --script FILE\n";
    return 1;
  }
#ifdef KAKERA_WINDOW
  if (!lockSaveFolder()) return 1;
  const window::FrontEnd* frontEnd = window::LoadFrontEnd(std::cerr);
  return frontEnd ? frontEnd->window(run, options, registry, processStart) : 1;
#else
  (void)processStart;
  std::cerr << "kakera: this build has no window; run with --headless --script FILE\n";
  return 1;
#endif
}
