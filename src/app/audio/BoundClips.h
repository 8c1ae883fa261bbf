// SPDX-License-Identifier: GPL-3.0-or-later
// The clip names the scenes bind in their SE_ tables: the sounds the game may ask for.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kakera {
class SceneLibrary;
}

namespace kakera::audio {

// Every scene file of `scenesDir`, read through the library (which keeps them for the loads to
// come); sorted, each name once. Throws DataError for a bad scene file.
std::vector<std::string> BoundClips(SceneLibrary& library, const std::filesystem::path& scenesDir);

}  // namespace kakera::audio
