// SPDX-License-Identifier: GPL-3.0-or-later
// What the game binary asks of the window front end: the only door into it. On the desktop the
// front end is a module (kakera-window.so) loaded only when a window or a picture is wanted, so a
// headless run maps no SDL; the browser build links it in. No SDL here.
#pragma once
#include <chrono>
#include <iosfwd>

#include "app/Args.h"
#include "engine/EngineOptions.h"

namespace kakera {
class ComponentRegistry;
}

namespace kakera::window {

struct FrontEnd {
  const char* version;  // the game's version it was built with: a module from another build is refused
  int (*window)(const RunOptions& run, const EngineOptions& options, const ComponentRegistry& registry,
                std::chrono::steady_clock::time_point processStart);
  // --screenshot-views or --screenshot, whichever run asks for.
  int (*screenshots)(const RunOptions& run, const EngineOptions& options, const ComponentRegistry& registry);
};

// The front end, loaded on first use; nullptr after one line on err naming what is missing.
const FrontEnd* LoadFrontEnd(std::ostream& err);

}  // namespace kakera::window

extern "C" const kakera::window::FrontEnd* kakera_front_end();
