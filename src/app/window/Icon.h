// SPDX-License-Identifier: GPL-3.0-or-later
// The window's icon, drawn from the game's SVG icon.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <optional>

#include "engine/EngineOptions.h"

namespace kakera::window {

// kakera.svg for a data folder: installed, share/icons/hicolor/scalable/apps beside
// share/kakera/data; in the source tree (and a build's link to its data), dist/ beside data/.
std::optional<std::filesystem::path> FindIcon(const std::filesystem::path& dataDir);

// Without the file, or when it does not parse, the window keeps the desktop's
// default icon and the log says why.
void SetWindowIcon(SDL_Window* win, const std::filesystem::path& dataDir, const LogSink& log);

}  // namespace kakera::window
