// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/FrameDiff.h"

#include <algorithm>
#include <cmath>

namespace kakera::window {

namespace {
constexpr std::size_t kLookAhead = 64;  // how far a changed list is searched for the item it lost

bool SameRect(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

PixelRect Bound(const PixelRect& a, const PixelRect& b) {
  return PixelRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
}  // namespace

PixelRect Meet(const PixelRect& a, const PixelRect& b) {
  return PixelRect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool Overlap(const PixelRect& a, const PixelRect& b) { return !Meet(a, b).Empty(); }

PixelRect Pixels(const Rect& r) {
  return PixelRect{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
                   static_cast<int>(std::ceil(r.x + r.w)), static_cast<int>(std::ceil(r.y + r.h))};
}

bool SameItem(const DrawItem& a, const DrawItem& b) {
  return a.kind == b.kind && SameRect(a.rect, b.rect) && SameRect(a.clip, b.clip) && a.alpha == b.alpha &&
         a.tint == b.tint && a.color == b.color && a.width == b.width && a.sx == b.sx && a.sy == b.sy &&
         a.flash == b.flash && a.opaque == b.opaque && a.what == b.what && a.text.px == b.text.px &&
         a.text.minPx == b.text.minPx && a.text.wrap == b.text.wrap && a.text.maxH == b.text.maxH &&
         a.text.top == b.text.top;
}

std::vector<PixelRect> Disjoint(const std::vector<PixelRect>& rects, std::size_t maxRegions) {
  // Overlapping rects become the rect round both until none overlap (drawn twice, a
  // translucent item would blend twice).
  std::vector<PixelRect> regions;
  for (const PixelRect& r : rects) {
    if (r.Empty()) continue;
    PixelRect grown = r;
    for (bool merged = true; merged;) {
      merged = false;
      for (std::size_t n = 0; n < regions.size(); ++n)
        if (Overlap(regions[n], grown)) {
          grown = Bound(grown, regions[n]);
          regions[n] = regions.back();
          regions.pop_back();
          merged = true;
          break;
        }
    }
    regions.push_back(grown);
  }
  if (regions.size() > maxRegions) {
    PixelRect all = regions[0];
    for (const PixelRect& r : regions) all = Bound(all, r);
    regions.assign(1, all);
  }
  return regions;
}

std::vector<PixelRect> Enclosing(std::vector<PixelRect> regions, const std::vector<PixelRect>& whole) {
  for (bool grew = true; grew;) {
    grew = false;
    for (PixelRect& r : regions)
      for (const PixelRect& w : whole)
        if (Overlap(r, w) && Meet(r, w).Area() != w.Area()) {
          r = Bound(r, w);
          grew = true;
        }
    regions = Disjoint(regions, regions.size());
  }
  return regions;
}

std::vector<PixelRect> ChangedRegions(const std::vector<DrawItem>& before, const std::vector<PixelRect>& beforeAt,
                                      const std::vector<DrawItem>& after, const std::vector<PixelRect>& afterAt,
                                      std::size_t maxRegions) {
  // A common subsequence, found greedily: where they part, the nearer of the two items that
  // match again is taken and what was skipped is changed.
  std::vector<PixelRect> changed;
  std::size_t i = 0, k = 0;
  auto lost = [&](std::size_t n) { changed.push_back(beforeAt[n]); };
  auto gained = [&](std::size_t n) { changed.push_back(afterAt[n]); };
  while (i < before.size() && k < after.size()) {
    if (SameItem(before[i], after[k])) {
      ++i, ++k;
      continue;
    }
    std::size_t inAfter = 0, inBefore = 0;  // 0: not found ahead
    for (std::size_t d = 1; d <= kLookAhead && !inAfter && k + d < after.size(); ++d)
      if (SameItem(before[i], after[k + d])) inAfter = d;
    for (std::size_t d = 1; d <= kLookAhead && !inBefore && i + d < before.size(); ++d)
      if (SameItem(before[i + d], after[k])) inBefore = d;
    if (inAfter && (!inBefore || inAfter <= inBefore)) {
      for (std::size_t d = 0; d < inAfter; ++d) gained(k + d);
      k += inAfter;
    } else if (inBefore) {
      for (std::size_t d = 0; d < inBefore; ++d) lost(i + d);
      i += inBefore;
    } else {
      lost(i++);
      gained(k++);
    }
  }
  for (; i < before.size(); ++i) lost(i);
  for (; k < after.size(); ++k) gained(k);

  return Disjoint(changed, maxRegions);
}

}  // namespace kakera::window
