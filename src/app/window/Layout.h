// Where the canvas and its objects land on screen, and which object Esc presses. No SDL here.
#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "platform/Scene.h"

namespace kakera::window {

// Canvas -> output pixels: px = x + cx * scale. Keeps the aspect and centres the canvas.
struct Letterbox {
  float x = 0, y = 0, scale = 1;
};
Letterbox FitCanvas(float outW, float outH);
// Output pixels -> canvas units; nothing for a point in the bars.
std::optional<std::pair<float, float>> ToCanvas(const Letterbox& box, float px, float py);

// A visible object as drawn: canvas rect after the cosmetic offsets and scales of it and its
// ancestors, and the alpha multiplied down the tree.
struct Placed {
  int id = -1;
  Rect rect;
  float alpha = 1;
  float scale = 1;
  Rect clip{0, 0, kCanvasWidth, kCanvasHeight};  // where it may draw (an ancestor marked "clip")
};
// Visible objects in draw order (roots in order, a parent before its children).
std::vector<Placed> PlaceVisible(const Scene& scene);

// The topmost visible object whose button calls a close-like handler, or -1.
int EscapeTarget(const Scene& scene);

}  // namespace kakera::window
