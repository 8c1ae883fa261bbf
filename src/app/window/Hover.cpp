// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Hover.h"

namespace kakera::window {

int HoverTarget(const Scene& scene, std::optional<std::pair<float, float>> at) {
  if (!at) return -1;
  int hit = scene.HitTest(at->first, at->second);
  return hit >= 0 && !scene.nodes[hit].def->calls.empty() ? hit : -1;
}

Pointer::Pointer()
    : hand_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)), arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)) {}

Pointer::~Pointer() {
  if (hand_) SDL_FreeCursor(hand_);
  if (arrow_) SDL_FreeCursor(arrow_);
}

bool Pointer::Update(const Scene& scene) {
  int now = HoverTarget(scene, at_);
  if (now == hovered_) return false;
  bool cursorChanges = (now >= 0) != (hovered_ >= 0);
  hovered_ = now;
  if (cursorChanges) {
    if (SDL_Cursor* c = now >= 0 ? hand_ : arrow_) SDL_SetCursor(c);
  }
  return true;
}

}  // namespace kakera::window
