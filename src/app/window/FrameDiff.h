// SPDX-License-Identifier: GPL-3.0-or-later
// What a frame changes against the last one drawn into the same pixels: the regions where the
// two lists of draw items can paint differently. No SDL here.
#pragma once
#include <vector>

#include "app/window/DrawList.h"

namespace kakera::window {

// Whole output pixels, [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
};
PixelRect Meet(const PixelRect& a, const PixelRect& b);
bool Overlap(const PixelRect& a, const PixelRect& b);
// The pixels a rect of output pixels touches (edges rounded outwards).
PixelRect Pixels(const Rect& r);

// Whether two items paint the same pixels the same way.
bool SameItem(const DrawItem& a, const DrawItem& b);

// Disjoint regions covering every pixel where `after` (painting into `afterAt`, one rect per
// item) can differ from `before`: items kept in the same order paint alike, so only the rects of
// the items one list has and the other lacks need painting again. Beyond `maxRegions` pieces
// the regions are one rect round them all.
std::vector<PixelRect> ChangedRegions(const std::vector<DrawItem>& before, const std::vector<PixelRect>& beforeAt,
                                      const std::vector<DrawItem>& after, const std::vector<PixelRect>& afterAt,
                                      std::size_t maxRegions = 32);

// The rects made disjoint: those that overlap become the rect round them; more than
// `maxRegions` and they are one rect round them all.
std::vector<PixelRect> Disjoint(const std::vector<PixelRect>& rects, std::size_t maxRegions);
// The regions grown (and kept disjoint) until each rect of `whole` they touch lies wholly inside
// one: a stretched copy drawn in parts would not land on the same pixels as drawn whole.
std::vector<PixelRect> Enclosing(std::vector<PixelRect> regions, const std::vector<PixelRect>& whole);

}  // namespace kakera::window
