// SPDX-License-Identifier: GPL-3.0-or-later
// Frames drawn from what changed since the last one: the same pixels as a frame drawn whole.
#include <gtest/gtest.h>

#include "Harness.h"
#include "app/window/FrameDiff.h"
#include "app/window/Offscreen.h"

namespace kakera::window {
namespace {

// Checks in two stages that drawing from changes gives the right picture. First, ChangedRegions
// gets two lists of boxes, built by Box and At, and the regions it returns are compared with
// expected ones. Then one sequence of frames goes to two offscreen targets, one free to build on
// its last frame and one told to start over through Redraw, and the two are compared pixel by
// pixel. The frames build on each other, so their order matters.
DrawItem Box(float x, float y, float w, float h, std::uint32_t rgba) {
  DrawItem d;
  d.rect = Rect{x, y, w, h};
  // Larger than the reach of the boxes used here, so it cuts none of them.
  d.clip = Rect{0, 0, 1000, 1000};
  d.color = rgba;
  return d;
}

// Keeps the order of the items: entry i is the pixel rectangle of items[i].
std::vector<PixelRect> At(const std::vector<DrawItem>& items) {
  std::vector<PixelRect> at;
  for (const DrawItem& d : items) at.push_back(Pixels(d.rect));
  return at;
}

TEST(FrameDiff, OnlyWhatOneListHasAndTheOtherLacksIsPaintedAgainInDisjointRegions) {
  // Box takes a width and a height, but the expected regions give two corners: b, 50 by 50 at
  // (200, 0), is {200, 0, 250, 50}.
  const DrawItem a = Box(0, 0, 100, 100, 0xff0000ffu), b = Box(200, 0, 50, 50, 0x00ff00ffu),
                 c = Box(400, 400, 10, 10, 0x0000ffffu), d = Box(40, 40, 200, 20, 0xffffff80u);
  struct Case {
    const char* what;
    std::vector<DrawItem> before, after;
    std::vector<PixelRect> regions;
  };
  DrawItem bMoved = b;
  // b covers x 200 to 250 before and 220 to 270 after. The two overlap, so one region from 200 to
  // 270 is expected.
  bMoved.rect.x = 220;
  DrawItem aFaded = a;
  // The rectangle stays as it was, so this tests that a change of looks alone counts as a change.
  aFaded.alpha = 0.5f;
  const Case cases[] = {
      {"nothing changed", {a, b, c}, {a, b, c}, {}},
      {"one moved: where it was and where it is", {a, b, c}, {a, bMoved, c}, {{200, 0, 270, 50}}},
      {"one gone from the middle", {a, b, c}, {a, c}, {{200, 0, 250, 50}}},
      {"one new on top", {a, c}, {a, c, b}, {{200, 0, 250, 50}}},
      // The faded box and the bar across it overlap: one region round both, painted once.
      {"overlapping changes merge", {a, c}, {aFaded, c, d}, {{0, 0, 240, 100}}},
      {"two apart stay apart", {a, b, c}, {aFaded, b}, {{0, 0, 100, 100}, {400, 400, 410, 410}}},
  };
  for (const Case& k : cases) {
    std::vector<PixelRect> got = ChangedRegions(k.before, At(k.before), k.after, At(k.after));
    // The order of the regions is not under test. Sorting by x0 is enough, as no case expects two
    // regions with the same left edge.
    std::sort(got.begin(), got.end(), [](const PixelRect& p, const PixelRect& q) { return p.x0 < q.x0; });
    // Stops here on a mismatch, because the loop below uses got's size to index k.regions.
    ASSERT_EQ(got.size(), k.regions.size()) << k.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].x0, k.regions[i].x0) << k.what;
      EXPECT_EQ(got[i].y0, k.regions[i].y0) << k.what;
      EXPECT_EQ(got[i].x1, k.regions[i].x1) << k.what;
      EXPECT_EQ(got[i].y1, k.regions[i].y1) << k.what;
    }
  }
}

// The game's room 1 through frames that move, fade, relabel, cover and frame things: drawn from
// the changes alone, every pixel is the one a whole frame draws.
TEST(FrameCache, FramesFromTheChangesAreThePixelsOfWholeFrames) {
  kakera::testing::Harness h;
  h.Settle();
  h.Call("PushButton_TutorialSkip01");
  h.Idle(10);
  Scene& scene = h.scene();
  const int door = h.Id("room01doorR01"), shelf = h.Id("room01bookShelf01"), cover = h.Id("blackOut01"),
            counter = h.Id("KakeraValue");
  Offscreen changes(540, 960, [](std::string_view, std::string_view) {});
  Offscreen whole(540, 960, [](std::string_view, std::string_view) {});
  ASSERT_TRUE(changes.ok() && whole.ok()) << changes.error() << whole.error();

  struct Frame {
    const char* what;
    // Edits the scene or the overrides, and the edit stays in force until a later frame replaces
    // it.
    std::function<void(FrameExtras&)> change;
    bool highlight = false;
  };
  const Frame frames[] = {
      {"the room", [](FrameExtras&) {}},
      {"the same again", [](FrameExtras&) {}},
      {"a door slides", [&](FrameExtras& x) { x.overrides[door].dx = 37; }},
      {"and slides on, fading", [&](FrameExtras& x) { x.overrides[door] = ObjectOverride{61, 5, 1, 1, 0.5f, 0}; }},
      {"the shelf flashes and grows",
       [&](FrameExtras& x) { x.overrides[shelf] = ObjectOverride{0, 0, 1.1f, 1.1f, 1, 0.6f}; }},
      {"the counter counts", [&](FrameExtras&) { scene.nodes[counter].label = "7"; }},
      {"a cover fades in", [&](FrameExtras&) { scene.nodes[cover].activeSelf = true; }},
      {"darker", [&](FrameExtras& x) { x.overrides[cover].alpha = 0.4f; }},
      {"darker still", [&](FrameExtras& x) { x.overrides[cover].alpha = 0.8f; }},
      {"the cover goes", [&](FrameExtras&) { scene.nodes[cover].activeSelf = false; }},
      {"what a tap reaches is framed", [](FrameExtras&) {}, true},
      {"and no longer", [](FrameExtras&) {}},
  };
  // Lives outside the loop so that overrides carry over: the door stays as the fourth frame left
  // it through all the later ones.
  FrameExtras extras;
  for (const Frame& f : frames) {
    f.change(extras);
    changes.Draw(scene, f.highlight, &extras);
    // Without this, both targets could draw from changes and share the same mistake unnoticed.
    whole.Redraw();
    whole.Draw(scene, f.highlight, &extras);
    // The count goes on to the end, but firstX and firstY are set just once, at the first mismatch
    // found going row by row from y = 0.
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 960; ++y)
      for (int x = 0; x < 540; ++x)
        if (changes.Pixel(x, y) != whole.Pixel(x, y) && differ++ == 0) firstX = x, firstY = y;
    EXPECT_EQ(differ, 0) << f.what << ": first at " << firstX << "," << firstY;
  }
}

}  // namespace
}  // namespace kakera::window
