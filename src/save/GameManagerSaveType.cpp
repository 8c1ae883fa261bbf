/*
 * Stores a GameManager as named entries: the KScore number and the flags that game/GameFlags.def
 * marks as saved. Write and Read both work from the kFlags table built from that list, so a flag
 * added there is handled without a change here. Read finds entries by key, so their order does not
 * matter.
 */
#include "save/GameManagerSaveType.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "engine/Errors.h"
#include "game/GameManager.h"

namespace kakera {

namespace {

struct FlagKey {
  std::string_view key;
  bool GameManager::*field;  // null for a flag that is not saved
};

constexpr FlagKey kFlags[] = {
#define GM_FLAG(name, saved) {#name, (saved) ? &GameManager::name : nullptr},
#include "game/GameFlags.def"
};

// One per fragment flag (Flog_Kakera01 ..): a saved count beyond them is no count the game makes.
constexpr std::int32_t FragmentFlags() {
  std::int32_t n = 0;
  for (const FlagKey& f : kFlags) {
    const std::string_view k = f.key;
    // The size test comes first and keeps k[11] and k[12] in range. "Flog_Kakera07" adds 1,
    // "Flog_Kakera7" adds 0.
    n += k.size() == 13 && k.starts_with("Flog_Kakera") && k[11] >= '0' && k[11] <= '9' && k[12] >= '0' && k[12] <= '9';
  }
  return n;
}
constexpr std::int32_t kMaxKScore = FragmentFlags();

GameManager& Cast(Component& comp) {
  auto* gm = dynamic_cast<GameManager*>(&comp);
  if (!gm) throw LogicError("GameManagerSaveType used on a " + comp.ClassName());
  return *gm;
}

}  // namespace

void GameManagerSaveType::Write(Component& comp, SaveWriter& out) {
  GameManager& gm = Cast(comp);
  out.Int32("KScore", gm.KScore);
  for (const FlagKey& f : kFlags)
    if (f.field) out.Bool(f.key, gm.*f.field);
}

void GameManagerSaveType::Read(Component& comp, SaveReader& in) {
  // Built on the first call only; its keys view string literals, so they stay valid.
  static const auto byKey = [] {
    std::unordered_map<std::string_view, bool GameManager::*> m;
    for (const FlagKey& f : kFlags)
      if (f.field) m.emplace(f.key, f.field);
    return m;
  }();
  GameManager& gm = Cast(comp);
  while (in.Next()) {
    if (in.Key() == "KScore") {
      in.Read(gm.KScore, 0, kMaxKScore);
    } else if (auto it = byKey.find(in.Key()); it != byKey.end()) {
      in.Read(gm.*it->second);
    } else {
      // Unknown or no longer saved keys are passed over, and loading continues.
      in.Skip();
    }
  }
}

}  // namespace kakera
