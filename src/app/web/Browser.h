// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's front end: the window's game, stepped by the page's frame loop instead of a
// loop of our own (a page may not block), its sound waiting for the first tap.
#pragma once
#include <chrono>

#include "app/Args.h"
#include "engine/EngineOptions.h"

namespace kakera::web {

// Opens the game and hands it to the browser's loop; returns at once (0), or the exit status
// when the game cannot start. What it needs lives on until the page closes.
int RunInBrowser(const RunOptions& run, const EngineOptions& options,
                 std::chrono::steady_clock::time_point processStart);

}  // namespace kakera::web
