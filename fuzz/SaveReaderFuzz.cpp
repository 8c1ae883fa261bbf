// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the save file reader and GameManager's save list. Besides crashes and
// sanitizer reports it checks that whatever the reader accepts is written back in a form that
// reads again to the same file.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/GameManager.h"
#include "services/SaveService.h"

using namespace kakera;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxSaveFileBytes) return 0;  // the service never reads more
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string error;
  SaveWarn warn = [](const std::string& text) {
    if (text.empty()) std::abort();
  };
  auto parsed = ParseSaveFile(bytes, error, warn);
  if (!parsed) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  for (const SavedScene& scene : parsed->scenes)
    for (const SavedComponent& comp : scene.components) {
      GameManager gm;
      SaveReader reader(comp.entries, comp.component, warn);
      ReadSaved(gm, reader);
      if (reader.applied() > static_cast<int>(comp.entries.size())) std::abort();
      if (gm.KScore < 0 || gm.KScore > 20) std::abort();  // no count the game cannot reach
    }

  // Our own output must read back, and be stable from then on.
  const std::string once = FormatSaveFile(*parsed);
  auto again = ParseSaveFile(once, error, warn);
  if (!again) std::abort();
  if (FormatSaveFile(*again) != once) std::abort();
  return 0;
}
