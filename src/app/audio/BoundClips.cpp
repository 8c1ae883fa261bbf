// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/audio/BoundClips.h"

#include <algorithm>
#include <set>

#include "engine/SceneLibrary.h"

namespace kakera::audio {

std::vector<std::string> BoundClips(SceneLibrary& library, const std::filesystem::path& scenesDir) {
  std::set<std::string> clips;
  std::error_code ec;
  // With `ec` passed, a folder that cannot be opened gives an empty result instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(scenesDir, ec)) {
    if (entry.path().extension() != ".json") continue;
    // The library knows a scene by its file name without the extension: "EndScene.json" is asked
    // for as "EndScene".
    const SceneData& data = library.Get(entry.path().stem().string());
    for (const ComponentDef& comp : data.components)
      for (const auto& [field, names] : comp.lists)
        if (field.rfind("SE_", 0) == 0) clips.insert(names.begin(), names.end());
  }
  return {clips.begin(), clips.end()};
}

}  // namespace kakera::audio
