// SPDX-License-Identifier: GPL-3.0-or-later
// Which button the Esc key presses. No SDL here.
#pragma once
#include "engine/Scene.h"

namespace kakera::window {

// The topmost button that closes a view on screen (look "closes"), else the one marked for the
// menu (look "escMenu"), or -1. Either counts only where a tap at its centre reaches it: a
// view's close under another view, or the menu under a cover, is not what the player sees.
int EscapeTarget(const Scene& scene);

}  // namespace kakera::window
