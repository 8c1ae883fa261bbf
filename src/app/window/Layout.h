// SPDX-License-Identifier: GPL-3.0-or-later
// Where the canvas and its objects land on screen. No SDL here.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Scene.h"

namespace kakera::window {

// The part two rects share (zero size when none).
Rect Intersect(const Rect& a, const Rect& b);

// Canvas -> output pixels: px = x + cx * scale. Keeps the aspect and centres the canvas.
struct Letterbox {
  float x = 0, y = 0, scale = 1;
};
Letterbox FitCanvas(float outW, float outH);
// Output pixels -> canvas units; nothing for a point in the bars.
std::optional<std::pair<float, float>> ToCanvas(const Letterbox& box, float px, float py);

// What an effect changes of one object for one frame (FrameExtras in DrawList.h).
struct ObjectOverride {
  float dx = 0, dy = 0;  // canvas units, added after placement
  float sx = 1, sy = 1;  // scale about the object's centre, x and y apart
  float alpha = 1;       // multiplies
  float flash = 0;       // 0..1: drawn brighter (additive white) this frame
};
using Overrides = std::unordered_map<int, ObjectOverride>;

// A visible object as drawn: canvas rect after the cosmetic offsets and scales of it and its
// ancestors, and the alpha multiplied down the tree.
struct Placed {
  int id = -1;
  Rect rect;
  float alpha = 1;
  float scale = 1;       // the tweens' (uniform)
  float sx = 1, sy = 1;  // the effects' (per axis)
  float flash = 0;
  Rect clip{0, 0, kCanvasWidth, kCanvasHeight};  // where it may draw (an ancestor marked "clip")
};
// Visible objects in draw order (roots in order, a parent before its children), with the
// effects' overrides (may be null) applied to each object's subtree.
std::vector<Placed> PlaceVisible(const Scene& scene, const Overrides* overrides = nullptr);

// Visible objects with a button that a tap reaches somewhere inside them, by the engine's own
// hit test (a cover above takes the taps under it), in draw order.
std::vector<int> TappableObjects(const Scene& scene);

// What a picture without art shows: the last part of its name ("dial_3" -> "3").
std::string PictureText(const std::string& picture);

// What an object shows: its label (else its picture's text), an emoji, a colour swatch.
struct Content {
  std::string text;
  std::string emoji;
  std::optional<std::uint32_t> swatch;  // RGBA
};
Content ContentOf(const Node& node);
// Where and how big text is drawn, in output pixels at a canvas scale: the starting size, the
// smallest it may shrink to while it does not fit, the wrap width, the height it must fit in,
// and whether it sits at the top of its box.
constexpr float kMinTextUnits = 32;  // canvas units: 16 px on a 540 px wide window
// Of an object with an emoji and a text, the share of its height the emoji takes; less where
// the text would get less than one line at the minimum size (the font's lines are 1.45 em, and
// rounding at small scales takes a little more).
constexpr float kEmojiShare = 0.68f;
constexpr float kMinLabelBand = kMinTextUnits * 1.6f;
inline float EmojiShare(float authoredH) {
  return authoredH > kMinLabelBand ? std::min(kEmojiShare, 1 - kMinLabelBand / authoredH) : 0.5f;
}
struct TextBox {
  int px = 0;
  int minPx = 1;
  int wrap = 0;
  float maxH = 0;
  bool top = false;
};
// Text is never smaller than kMinTextUnits: a smaller authored size is drawn at the minimum.
TextBox TextBoxFor(const Node& node, bool withEmoji, float canvasScale);
// The next size down while text does not fit.
inline int SmallerTextPx(int px) { return static_cast<int>(px * 0.85f); }

}  // namespace kakera::window
