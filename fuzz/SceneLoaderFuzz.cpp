// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the scene loader with the game's own component classes: any input
// must either load or be refused with at least one problem line, never crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Component.h"
#include "engine/Errors.h"
#include "engine/SceneData.h"
#include "game/GameComponents.h"

using namespace kakera;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ComponentRegistry* registry = [] {
    auto* r = new ComponentRegistry;
    RegisterGameComponents(*r);
    return r;
  }();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    SceneData scene = ParseSceneData(text, "fuzz.json", *registry);
    for (const ObjectDef& o : scene.objects)
      if (o.parent >= static_cast<int>(scene.objects.size())) std::abort();  // parents come first
  } catch (const DataError& e) {
    if (e.problems().empty()) std::abort();  // a refusal always says why
  }
  return 0;
}
