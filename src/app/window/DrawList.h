// SPDX-License-Identifier: GPL-3.0-or-later
// A frame as a list of things to draw, in draw order, made in one pass over the visible scene.
// No SDL here: the window, --screenshot and the tests all draw (or read) the same list.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/window/Layout.h"
#include "engine/Scene.h"

namespace kakera::window {

// A round shape's corner radius, as a share of its shorter side.
constexpr float kCornerShare = 0.18f;

// A dial's range strip, in canvas units: rows at the bottom of the dial's rect, at most two and
// at most half its height; cells wide enough for their symbols where that fits (an emoji, or a
// text's letters at about half an em each), text a little above the smallest size.
constexpr float kRangeRowUnits = 44;
constexpr float kRangeCellUnits = 24;
constexpr float kRangeEmojiCellUnits = 40;
constexpr float kRangeLetterUnits = 17;
constexpr int kRangeMaxRows = 2;
constexpr float kRangeTextUnits = 34;

enum class DrawKind { Fill, RoundFill, Outline, RoundOutline, Art, Emoji, Text };

struct DrawItem {
  DrawKind kind = DrawKind::Fill;
  int id = -1;  // the object it comes from; -1 for none (highlight, effects)
  Rect rect;    // output pixels, whole numbers (canvas units in FrameExtras::above)
  Rect clip;    // output pixels it may draw into (canvas units in FrameExtras::above)
  float alpha = 1;
  std::uint32_t tint = 0xffffffu;     // RGB multiplied into art, emoji and colours: black for silhouettes
  std::uint32_t color = 0xffffffffu;  // RGBA of fills, outlines and text, tint applied
  float width = 0;                    // outlines: the line, in pixels (canvas units in `above`)
  // The stretch of a tween or an effect: art, emoji and text are drawn at rect / (sx, sy) pixels
  // and stretched to rect, so a running tween does not rasterise anew every frame.
  float sx = 1, sy = 1;
  float flash = 0;      // 0..1: drawn brighter (added white) this frame
  bool opaque = false;  // fills every pixel of its rect opaquely: copied without blending
  std::string what;     // text, emoji, or art file (under the scene's art folder)
  TextBox text;         // text: how it is set (pixels; canvas units in `above`)
  // Of a dial's range strip: the place of the symbol in the range (-1: not a symbol's), and
  // whether this is the mark behind the symbol the dial shows now.
  int rangeIndex = -1;
  bool marked = false;
};

// What effects change of one frame without touching the scene: ObjectOverride (Layout.h) by object.
struct FrameExtras {
  std::unordered_map<int, ObjectOverride> overrides;  // by object id; applies to its subtree
  // Drawn after everything (ripples, flying things, copies of objects that just hid). Their rect,
  // clip, width and text box are in CANVAS UNITS; the pass turns them into pixels. A zero-sized
  // clip means the whole canvas.
  std::vector<DrawItem> above;
};

// How `file` drawn at w x h pixels shows (the renderer rasterises it to know): not at all (the
// fill shows instead), with see-through parts, or covering every pixel. Unset: see-through.
enum class ArtShows { Nothing, SeeThrough, Opaque };
using ArtProbe = std::function<ArtShows(const std::string& file, int w, int h)>;

struct DrawList {
  std::vector<DrawItem> items;
  bool clear = true;  // something shows through the items (or the bars): clear to black first
};

// The visible scene at the letterbox `box`, with `extras` (may be null) applied. Parts of
// rectangles under later opaque rectangles (fills, and art that rasterises opaque) are left out.
DrawList BuildDrawList(const Scene& scene, const Letterbox& box, const FrameExtras* extras = nullptr,
                       const ArtProbe& art = {});

// The items of object `id` and its visible subtree as they are drawn now, in canvas units (as
// FrameExtras::above wants them): a copy to keep showing after the object hides.
std::vector<DrawItem> ObjectItems(const Scene& scene, int id);
// The rect round all the items (zero size for none).
Rect Bounds(const std::vector<DrawItem>& items);

// The bright frames over every object a tap reaches (two fingers, or the H key), but for those
// whose look says they are spent.
void AppendHighlight(const Scene& scene, const Letterbox& box, DrawList& list);

// Pixels: edges snap to whole pixels so neighbours meet without seams.
Rect ToPixels(const Letterbox& box, const Rect& r);

}  // namespace kakera::window
