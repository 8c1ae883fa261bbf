// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/Utf8.h"

namespace kakera::window {

namespace {

constexpr float kOutlineWidth = 4;  // canvas units
constexpr std::uint32_t kHighlightFill = 0xffe03c40u;
constexpr std::uint32_t kHighlightLine = 0xffe03cffu;
constexpr float kHighlightWidth = 8;
constexpr std::size_t kMaxPieces = 200;   // past this, filling the whole rectangle is cheaper
constexpr std::size_t kMaxArtPieces = 8;  // art copied piece by piece; more and it is copied whole

bool Empty(const Rect& r) { return r.w <= 0 || r.h <= 0; }

// a minus b: up to four rectangles that do not overlap.
void Subtract(const Rect& a, const Rect& b, std::vector<Rect>& out) {
  Rect o = Intersect(a, b);
  if (Empty(o)) {
    out.push_back(a);
    return;
  }
  if (o.y > a.y) out.push_back(Rect{a.x, a.y, a.w, o.y - a.y});
  if (o.y + o.h < a.y + a.h) out.push_back(Rect{a.x, o.y + o.h, a.w, a.y + a.h - o.y - o.h});
  if (o.x > a.x) out.push_back(Rect{a.x, o.y, o.x - a.x, o.h});
  if (o.x + o.w < a.x + a.w) out.push_back(Rect{o.x + o.w, o.y, a.x + a.w - o.x - o.w, o.h});
}

// What survives of `shown` under the covers: false when nothing (or too much to bother: then
// `out` holds `shown` alone).
bool Uncovered(const Rect& shown, const std::vector<Rect>& covers, std::vector<Rect>& out, std::vector<Rect>& next) {
  out.assign(1, shown);
  for (const Rect& c : covers) {
    next.clear();
    for (const Rect& piece : out) Subtract(piece, c, next);
    out.swap(next);
    if (out.empty()) return false;
    if (out.size() > kMaxPieces) {
      out.assign(1, shown);
      return true;
    }
  }
  return true;
}

// The colour times the tint, alpha kept: a silhouette's colours go black.
std::uint32_t Tinted(std::uint32_t rgba, std::uint32_t tint) {
  auto ch = [&](int shift) {
    std::uint32_t c = (rgba >> (shift + 8)) & 0xffu, t = (tint >> shift) & 0xffu;
    return ((c * t + 127) / 255) << (shift + 8);
  };
  return ch(16) | ch(8) | ch(0) | (rgba & 0xffu);
}

constexpr std::uint32_t kRangePlate = 0xfffaf0ffu;  // a dial's strip without a colour of its own
constexpr std::uint32_t kRangeInk = 0x2b2118ffu;
constexpr std::uint32_t kRangeMark = 0xf2c14effu;

bool IsEmoji(const std::string& symbol) {
  int bytes = 0;
  return DecodeUtf8(symbol, 0, bytes) >= 0x2190;
}

float CellUnits(const std::string& symbol) {
  if (IsEmoji(symbol)) return kRangeEmojiCellUnits;
  const auto letters = std::count_if(symbol.begin(), symbol.end(), [](char c) { return (c & 0xc0) != 0x80; });
  return std::max(kRangeCellUnits, kRangeLetterUnits * static_cast<float>(letters) + 6);
}

// Rows of the strip: as few as let every cell be as wide as its symbols need, up to the most.
int RangeRows(const std::vector<std::string>& range, float width) {
  float cell = 0;
  for (const std::string& s : range) cell = std::max(cell, CellUnits(s));
  const int perRow = std::max(1, static_cast<int>(width / cell));
  return std::clamp((static_cast<int>(range.size()) + perRow - 1) / perRow, 1, kRangeMaxRows);
}

// The strip's height in a dial's rect (canvas units): its rows, the value keeping at least half
// the dial; 0 without a range.
float RangeStripHeight(const Look& look, const Rect& rect) {
  if (look.range.empty() || rect.w <= 0 || rect.h <= 0) return 0;
  return std::min(kRangeRowUnits * static_cast<float>(RangeRows(look.range, rect.w)), rect.h / 2);
}

// The place of the dial's picture in its range, by the picture or the text it shows; -1 for none.
int CurrentSymbol(const std::vector<std::string>& range, const std::string& picture) {
  auto at = std::find(range.begin(), range.end(), picture);
  if (at == range.end()) at = std::find(range.begin(), range.end(), PictureText(picture));
  return at == range.end() ? -1 : static_cast<int>(at - range.begin());
}

// The items of one placed object, in pixels of `box`, before covering: `pieces` are the parts
// of its rectangle left to fill (in canvas units), `artPieces` where its art still shows.
struct Builder {
  const Scene& scene;
  Letterbox box;
  const ArtProbe* art;
  std::vector<DrawItem>& out;

  DrawItem Base(const Placed& p, DrawKind kind, const Rect& rect, const Rect& clipPx) const {
    DrawItem d;
    d.kind = kind;
    d.id = p.id;
    d.rect = rect;
    d.clip = clipPx;
    d.alpha = p.alpha;
    d.tint = scene.nodes[p.id].def->look.silhouette ? 0x000000u : 0xffffffu;
    d.sx = p.scale * p.sx;
    d.sy = p.scale * p.sy;
    d.flash = p.flash;
    return d;
  }

  // Whether art was drawn (else the fill shows).
  // A dial's art above its range strip leaves the strip's part of the rect uncovered: never opaque.
  bool Art(const Placed& p, const Rect& area, const Rect& clipPx, const std::vector<Rect>* artPieces,
           bool partOfRect) const {
    const Look& look = scene.nodes[p.id].def->look;
    if (look.art.empty()) return false;
    DrawItem d = Base(p, DrawKind::Art, area, clipPx);
    d.what = look.art;
    const int w = static_cast<int>(std::lround(area.w / d.sx)), h = static_cast<int>(std::lround(area.h / d.sy));
    ArtShows shows = art && *art ? (*art)(look.art, w, h) : ArtShows::SeeThrough;
    if (shows == ArtShows::Nothing) return false;
    d.opaque = shows == ArtShows::Opaque && !partOfRect;
    if (artPieces && artPieces->size() <= kMaxArtPieces) {
      for (const Rect& piece : *artPieces) {  // only where it still shows: the clip narrows the copy
        d.clip = Intersect(clipPx, ToPixels(box, piece));
        if (!Empty(d.clip)) out.push_back(d);
      }
    } else {
      out.push_back(d);
    }
    return true;
  }

  void Node(const Placed& p, const Rect& clipPx, const std::vector<Rect>* pieces) {
    const kakera::Node& node = scene.nodes[p.id];
    const Look& look = node.def->look;
    const Rect area = ToPixels(box, p.rect);
    const bool round = look.shape == "round";
    // A dial with a range shows its value (art and picture) above the strip, in the rest of its rect.
    const float stripH = RangeStripHeight(look, p.rect);
    const Rect valueCanvas{p.rect.x, p.rect.y, p.rect.w, p.rect.h - stripH};
    const Rect value = stripH > 0 ? ToPixels(box, valueCanvas) : area;
    const bool drawn = Art(p, value, clipPx, pieces, stripH > 0);
    if (look.color && look.shape != "none" && !drawn) {
      DrawItem d = Base(p, round ? DrawKind::RoundFill : DrawKind::Fill, area, clipPx);
      d.color = Tinted(*look.color, d.tint);
      d.opaque = !round && (d.color & 0xffu) == 0xffu && p.alpha >= 1;
      if (round || !pieces) {
        out.push_back(d);
      } else {  // only the parts no later opaque rectangle covers
        for (const Rect& piece : *pieces) {
          d.rect = ToPixels(box, piece);
          out.push_back(d);
        }
      }
    }
    Content content = ContentOf(node);
    if (content.swatch) {
      DrawItem d = Base(p, DrawKind::RoundFill, value, clipPx);
      d.color = Tinted(*content.swatch, d.tint);
      out.push_back(d);
    }
    const bool both = !content.emoji.empty() && !content.text.empty();
    const float share = both ? EmojiShare(node.rect.h) : 1;
    if (!content.emoji.empty()) {
      DrawItem d = Base(p, DrawKind::Emoji, Rect{value.x, value.y, value.w, value.h * share}, clipPx);
      d.what = content.emoji;
      out.push_back(d);
    }
    if (!content.text.empty()) {
      Rect textArea = value;
      if (both) {
        textArea.y += value.h * share;
        textArea.h -= value.h * share;
      }
      DrawItem d = Base(p, DrawKind::Text, textArea, clipPx);
      d.what = content.text;
      d.text = TextBoxFor(node, both, box.scale);
      if (stripH > 0) {  // the value shrinks with its area
        const float k = valueCanvas.h / p.rect.h;
        d.text.px = std::max(d.text.minPx, static_cast<int>(std::lround(static_cast<float>(d.text.px) * k)));
        d.text.maxH *= k;
      }
      d.color = Tinted(look.textColor.value_or(0xffffffffu), d.tint);
      out.push_back(d);
    }
    if (stripH > 0) RangeStrip(p, Rect{p.rect.x, p.rect.y + valueCanvas.h, p.rect.w, stripH}, clipPx);
    if (look.outline) {
      DrawItem d = Base(p, round ? DrawKind::RoundOutline : DrawKind::Outline, area, clipPx);
      d.color = Tinted(*look.outline, d.tint);
      d.width = kOutlineWidth * box.scale * p.scale * std::min(p.sx, p.sy);
      out.push_back(d);
    }
  }

  // The symbols of a dial in rows of even length (the last may be shorter, centred) on a plate,
  // the one the dial shows on a mark. `strip` is in canvas units.
  void RangeStrip(const Placed& p, const Rect& strip, const Rect& clipPx) {
    const kakera::Node& node = scene.nodes[p.id];
    const Look& look = node.def->look;
    const std::vector<std::string>& range = look.range;
    const int n = static_cast<int>(range.size());
    const int rows = RangeRows(range, strip.w);
    const int perRow = (n + rows - 1) / rows;
    const float cellW = strip.w / static_cast<float>(perRow), rowH = strip.h / static_cast<float>(rows);
    const int current = CurrentSymbol(range, node.picture);
    DrawItem plate = Base(p, DrawKind::RoundFill, ToPixels(box, strip), clipPx);
    plate.color = Tinted(look.color.value_or(kRangePlate), plate.tint);
    out.push_back(plate);
    const std::uint32_t ink = Tinted(look.textColor.value_or(kRangeInk), plate.tint);
    for (int i = 0; i < n; ++i) {
      const int row = i / perRow, inRow = std::min(perRow, n - row * perRow);
      const float x0 = strip.x + (strip.w - cellW * static_cast<float>(inRow)) / 2;
      const Rect cell = ToPixels(box, Rect{x0 + cellW * static_cast<float>(i % perRow),
                                           strip.y + rowH * static_cast<float>(row), cellW, rowH});
      if (i == current) {
        DrawItem mark = Base(p, DrawKind::RoundFill, cell, clipPx);
        mark.color = Tinted(kRangeMark, mark.tint);
        mark.rangeIndex = i;
        mark.marked = true;
        out.push_back(mark);
        mark.kind = DrawKind::RoundOutline;
        mark.color = ink;
        mark.width = 2 * box.scale * p.scale;
        out.push_back(mark);
      }
      const bool emoji = IsEmoji(range[i]);
      // The renderer fits an emoji into its rect and centres it: it gets the whole cell.
      DrawItem d = Base(p, emoji ? DrawKind::Emoji : DrawKind::Text, cell, clipPx);
      d.what = range[i];
      d.rangeIndex = i;
      if (!emoji) {
        d.color = ink;
        d.text.minPx = std::max(1, static_cast<int>(std::lround(kMinTextUnits * box.scale)));
        d.text.px = std::max(d.text.minPx, static_cast<int>(std::lround(kRangeTextUnits * box.scale)));
        d.text.wrap = std::max(1, static_cast<int>(cell.w));
        d.text.maxH = cell.h;
      }
      out.push_back(d);
    }
  }
};

Rect OutputRect(const Letterbox& box) {
  return Rect{0, 0, std::round(2 * box.x + kCanvasWidth * box.scale),
              std::round(2 * box.y + kCanvasHeight * box.scale)};
}

}  // namespace

Rect ToPixels(const Letterbox& box, const Rect& r) {
  float x0 = std::round(box.x + r.x * box.scale), y0 = std::round(box.y + r.y * box.scale);
  float x1 = std::round(box.x + (r.x + r.w) * box.scale), y1 = std::round(box.y + (r.y + r.h) * box.scale);
  return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Overdraw is most of a software frame's cost, and rooms stack panels on backdrops. Walking from
// the top down, every object's rectangle loses what later opaque rectangles cover: an object left
// with nothing is not drawn, one left with a few pieces fills only those. Faded-out objects and
// those outside their clip (the other rooms of the panel) go too. The items are made top down
// and turned round at the end.
DrawList BuildDrawList(const Scene& scene, const Letterbox& box, const FrameExtras* extras, const ArtProbe& art) {
  DrawList list;
  std::vector<Placed> placed = PlaceVisible(scene, extras ? &extras->overrides : nullptr);
  const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
  const Rect output = OutputRect(box);
  std::vector<Rect> covers, pieces, next;
  std::vector<DrawItem> own;  // one object's, in draw order
  Builder b{scene, box, &art, own};
  list.items.reserve(placed.size() * 2);
  for (std::size_t i = placed.size(); i-- > 0;) {
    const Placed& p = placed[i];
    const Rect shown = Intersect(Intersect(p.rect, p.clip), canvas);
    if (p.alpha <= 0 || Empty(shown) || !Uncovered(shown, covers, pieces, next)) continue;
    const Rect clipPx = Intersect(ToPixels(box, p.clip), output);
    own.clear();
    b.Node(p, clipPx, &pieces);
    const Look& look = scene.nodes[p.id].def->look;
    // An opaque rectangle: a fill (art not drawn, or none), or art that rasterised opaque.
    const bool opaque = std::any_of(own.begin(), own.end(), [](const DrawItem& d) {
      return (d.kind == DrawKind::Fill || d.kind == DrawKind::Art) && d.opaque;
    });
    if (opaque && p.alpha >= 1) covers.push_back(shown);
    if (look.shape == "round" && look.art.empty() && look.color && (*look.color & 0xffu) == 0xffu && p.alpha >= 1) {
      // A rounded box covers all but its corners: a cross of two rectangles, kept a pixel clear
      // of the smoothed edge.
      const float inset = kCornerShare * std::min(p.rect.w, p.rect.h) + 2 / box.scale;
      for (Rect arm : {Rect{p.rect.x, p.rect.y + inset, p.rect.w, p.rect.h - 2 * inset},
                       Rect{p.rect.x + inset, p.rect.y, p.rect.w - 2 * inset, p.rect.h}})
        if (Rect c = Intersect(arm, shown); !Empty(c)) covers.push_back(c);
    }
    list.items.insert(list.items.end(), own.rbegin(), own.rend());
  }
  std::reverse(list.items.begin(), list.items.end());
  // Covered entirely when no piece of the canvas survives the covers (and there are no bars).
  const bool bars = box.x >= 0.5f || box.y >= 0.5f;
  list.clear = bars || Uncovered(canvas, covers, pieces, next);

  if (extras)
    for (DrawItem d : extras->above) {
      d.rect = ToPixels(box, d.rect);
      d.clip = Empty(d.clip) ? output : Intersect(ToPixels(box, d.clip), output);
      d.width *= box.scale;
      if (d.kind == DrawKind::Text) {
        d.text.px = std::max(1, static_cast<int>(std::lround(static_cast<float>(d.text.px) * box.scale)));
        d.text.minPx = std::max(1, static_cast<int>(std::lround(static_cast<float>(d.text.minPx) * box.scale)));
        d.text.wrap = std::max(1, static_cast<int>(std::lround(static_cast<float>(d.text.wrap) * box.scale)));
        d.text.maxH *= box.scale;
      }
      list.items.push_back(d);
    }
  return list;
}

std::vector<DrawItem> ObjectItems(const Scene& scene, int id) {
  std::vector<DrawItem> out;
  const std::vector<Placed> placed = PlaceVisible(scene);
  const Letterbox canvasUnits{0, 0, 1};
  Builder b{scene, canvasUnits, nullptr, out};
  bool inside = false;
  for (const Placed& p : placed) {
    // The subtree follows its root in draw order; it ends at the first object not under it.
    bool under = p.id == id;
    for (int a = scene.nodes[p.id].parent; !under && a >= 0; a = scene.nodes[a].parent) under = a == id;
    if (!under) {
      if (inside) break;
      continue;
    }
    inside = true;
    if (p.alpha > 0) b.Node(p, p.clip, nullptr);
  }
  return out;
}

void AppendHighlight(const Scene& scene, const Letterbox& box, DrawList& list) {
  const Rect output = OutputRect(box);
  // Where the hit test looks: the authored rects, not where a tween has moved the drawing.
  for (int id : TappableObjects(scene)) {
    const int spent = scene.nodes[id].def->look.spent;
    if (spent >= 0 && scene.nodes[spent].activeSelf) continue;  // it has given what it had
    DrawItem d;
    d.id = id;
    d.rect = ToPixels(box, scene.WorldRect(id));
    d.clip = output;
    const bool round = scene.nodes[id].def->look.shape == "round";
    d.kind = round ? DrawKind::RoundFill : DrawKind::Fill;
    d.color = kHighlightFill;
    list.items.push_back(d);
    d.kind = round ? DrawKind::RoundOutline : DrawKind::Outline;
    d.color = kHighlightLine;
    d.width = kHighlightWidth * box.scale;
    list.items.push_back(d);
  }
}

Rect Bounds(const std::vector<DrawItem>& items) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const DrawItem& it : items) {
    x0 = std::min(x0, it.rect.x);
    y0 = std::min(y0, it.rect.y);
    x1 = std::max(x1, it.rect.x + it.rect.w);
    y1 = std::max(y1, it.rect.y + it.rect.h);
  }
  return x1 > x0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{0, 0, 0, 0};
}

}  // namespace kakera::window
