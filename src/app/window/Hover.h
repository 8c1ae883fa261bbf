// SPDX-License-Identifier: GPL-3.0-or-later
// The mouse pointer over the canvas: which object it would tap, and the cursor that says so.
#pragma once
#include <SDL.h>

#include <optional>
#include <utility>

#include "engine/Scene.h"

namespace kakera::window {

// The object a tap at the canvas point would press (the engine's hit test), or -1 for none or
// for an object that takes no tap.
int HoverTarget(const Scene& scene, std::optional<std::pair<float, float>> at);

// A hand over something to tap, the arrow elsewhere. Hover states change only with the pointer
// or the scene; the loop asks after drawing, so a resting pointer never wakes it.
class Pointer {
 public:
  Pointer();
  ~Pointer();
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  // Returns whether the hovered object changed (the picture must be drawn again).
  bool Update(const Scene& scene);
  void MoveTo(std::optional<std::pair<float, float>> at) { at_ = at; }
  void Leave() { at_.reset(); }
  int hovered() const { return hovered_; }

 private:
  SDL_Cursor* hand_ = nullptr;
  SDL_Cursor* arrow_ = nullptr;
  std::optional<std::pair<float, float>> at_;  // canvas units; none outside the canvas
  int hovered_ = -1;
};

}  // namespace kakera::window
