// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/SaveArrays.h"

#include <charconv>

namespace kakera {

// Flattens several components into one entry list and splits it again. Writing gives each element
// its own SaveWriter and puts its index before the keys; reading first sorts the entries by index
// and then runs ReadSaved per element, so entries of different elements may be mixed.
void WriteSavedArray(std::span<Component* const> items, SaveWriter& out) {
  out.Int32("Length", static_cast<std::int32_t>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    SaveWriter one;
    WriteSaved(*items[i], one);
    const std::string prefix = "[" + std::to_string(i) + "]";
    for (SaveEntry& e : one.Take()) {
      e.key = prefix + e.key;
      if (auto* v = std::get_if<std::int32_t>(&e.value)) out.Int32(e.key, *v);
      else if (auto* b = std::get_if<bool>(&e.value)) out.Bool(e.key, *b);
      else out.String(e.key, std::get<std::string>(e.value));
    }
  }
}

void ReadSavedArray(std::span<Component* const> items, SaveReader& in) {
  std::vector<std::vector<SaveEntry>> perItem(items.size());
  while (in.Next()) {
    std::string_view key = in.Key();
    std::size_t close = key.find(']');
    std::size_t index = 0;
    if (key == "Length") continue;  // the count follows from the entries themselves
    // "[12]hp" gives index 12 and the key "hp"; a key without a bracketed number is skipped with a
    // warning.
    if (key.empty() || key[0] != '[' || close == std::string_view::npos ||
        std::from_chars(key.data() + 1, key.data() + close, index).ec != std::errc()) {
      in.Skip();
      continue;
    }
    if (index >= items.size()) continue;  // more stored than the scene holds now
    SaveEntry e = in.Current();
    e.key = std::string(key.substr(close + 1));
    perItem[index].push_back(std::move(e));
  }
  // An element with nothing stored gets an empty reader and keeps its values.
  for (std::size_t i = 0; i < items.size(); ++i) {
    SaveReader one(perItem[i], in.where() + "[" + std::to_string(i) + "]", in.warn());
    ReadSaved(*items[i], one);
  }
}

}  // namespace kakera
