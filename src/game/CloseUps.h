// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The close-up roots of CloseUps.def by name, for what watches the scene from outside the game
// (the screenshot tour, the window's effects).
#include <algorithm>
#include <iterator>
#include <string_view>

namespace kakera {

inline constexpr std::string_view kCloseUpRoots[] = {
#define GM_CLOSEUP(root) #root,
#define GM_BOX(box, root)
#include "game/CloseUps.def"
#undef GM_CLOSEUP
#undef GM_BOX
};

inline bool IsCloseUpRoot(std::string_view name) {
  return std::find(std::begin(kCloseUpRoots), std::end(kCloseUpRoots), name) != std::end(kCloseUpRoots);
}

}  // namespace kakera
