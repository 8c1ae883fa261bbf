// SPDX-License-Identifier: GPL-3.0-or-later
// The feedback drawn over the game: what each kind of tap and change starts, where it goes, and
// that every effect ends leaving the frame as the scene alone draws it.
#include <gtest/gtest.h>

#include <algorithm>

#include "Harness.h"
#include "app/window/DrawList.h"
#include "app/window/Effects.h"

namespace kakera::window {
namespace {

constexpr Letterbox kCanvas{0, 0, 1};  // drawn at canvas size: pixels are canvas units
constexpr Micros kDt = 16667;

float CentreX(const Rect& r) { return r.x + r.w / 2; }
float CentreY(const Rect& r) { return r.y + r.h / 2; }

void ExpectNear(const Rect& a, const Rect& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.w, b.w, tolerance);
  EXPECT_NEAR(a.h, b.h, tolerance);
}

// Where an override puts an object drawn at `r`.
Rect Placed(const Rect& r, const ObjectOverride& o) {
  const float w = r.w * o.sx, h = r.h * o.sy;
  return {CentreX(r) + o.dx - w / 2, CentreY(r) + o.dy - h / 2, w, h};
}

// The window's loop in small: taps, a step, what it changed, and the frame drawn with the effects.
struct Window {
  explicit Window(testing::Setup setup = {}) : h(std::move(setup)) {
    h.engine->SetAudio(&heard);
    if (h.InGame()) {
      h.Settle();
      h.Force("tutorial01", false);  // as its end leaves it
      h.Force("upperUI", true);
    }
    Step();
    fx.Frame(now + 10 * Effects::kFly);  // start-up changes are over
  }
  void Step() {
    h.engine->Frame(kDt);
    now += kDt;
    fx.Observe(h.scene(), now, heard.Take());
    Draw();
  }
  void Draw() { fx.Drawn(BuildDrawList(h.scene(), kCanvas, fx.Running() ? &fx.Frame(now) : nullptr), kCanvas); }
  void Tap(const std::string& name) {
    float x = 0, y = 0;
    h.Centre(name, x, y);
    TapAt(x, y);
  }
  void TapAt(float x, float y) {
    fx.Tap(h.scene(), x, y, now);
    h.engine->QueueTap(x, y);
    Step();
    started = now;
  }
  // The frame `t` after the last tap (or `started`); what has ended by then is gone.
  const FrameExtras& At(Micros t) { return fx.Frame(started + t); }
  std::vector<DrawItem> CopiesOf(const FrameExtras& e, const std::string& name) {
    std::vector<DrawItem> out;
    for (const DrawItem& it : e.above)
      if (it.id >= 0 && h.scene().IsWithin(it.id, h.Id(name))) out.push_back(it);
    return out;
  }
  // Once everything has ended the frame is the scene's own.
  void ExpectAllEnded() {
    const FrameExtras& e = At(10 * Effects::kFly);
    EXPECT_TRUE(e.overrides.empty());
    EXPECT_TRUE(e.above.empty());
    EXPECT_FALSE(fx.Running());
  }

  testing::Harness h;
  HeardAudio heard{nullptr};
  Effects fx;
  Micros now = 0, started = 0;
};

TEST(Effects, EveryTapRipplesWhereItLandedAndTheRippleEnds) {
  Window w;
  w.TapAt(300, 1500);  // whatever is there, or nothing
  ASSERT_TRUE(w.fx.Running());
  float lastSpread = 0, lastAlpha = 2;
  for (Micros t : {Micros{0}, Micros{100000}, Micros{250000}}) {
    const FrameExtras& e = w.At(t);
    ASSERT_FALSE(e.above.empty()) << t;
    const Rect b = Bounds(e.above);
    EXPECT_NEAR(CentreX(b), 300, 1);
    EXPECT_NEAR(CentreY(b), 1500, 1);
    EXPECT_GT(b.w, lastSpread) << "it spreads";
    EXPECT_LT(e.above[0].alpha, lastAlpha) << "and fades";
    lastSpread = b.w;
    lastAlpha = e.above[0].alpha;
  }
  w.At(Effects::kRipple);
  EXPECT_FALSE(w.fx.Running());
  w.ExpectAllEnded();
}

// A tap after which nothing shows any change shakes just what was tapped; the refusal sound is
// heard once, from the game if it refuses aloud, else asked of the window. A tap that does
// something never shakes.
struct RefusalCase {
  const char* name;
  bool fixtures;
  const char* button;
  bool shakes;
  int asked;  // refusal sounds the window must play
  int heard;  // refusal sounds the game played itself
};
const RefusalCase kRefusals[] = {
    {"silent handler", true, "twin1", true, 1, 0},
    {"the game refuses aloud", false, "icon_Item01_0", true, 0, 1},
    {"a close-up opens", false, "room01doorR01", false, 0, 0},
};

TEST(Effects, ARefusedTapShakesTheTappedObjectAndSoundsOnce) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.name);
    Window w(c.fixtures ? testing::Setup::Fixtures() : testing::Setup{});
    float x = 0, y = 0;
    const int id = w.h.Centre(c.button, x, y);
    w.fx.Tap(w.h.scene(), x, y, w.now);
    w.h.engine->QueueTap(x, y);
    w.h.engine->Frame(kDt);
    std::vector<std::string> heard = w.heard.Take();
    w.fx.Observe(w.h.scene(), w.now + kDt, heard);
    w.started = w.now + kDt;
    EXPECT_EQ(std::count(heard.begin(), heard.end(), std::string(RefusalClip())), c.heard);
    EXPECT_EQ(w.fx.TakeRefusals(), c.asked);
    EXPECT_EQ(w.fx.TakeRefusals(), 0);
    const FrameExtras& e = w.At(Effects::kShake / 5);
    auto it = e.overrides.find(id);
    const bool shaking = it != e.overrides.end() && it->second.dx != 0 && it->second.sx == 1;
    EXPECT_EQ(shaking, c.shakes);
    if (c.shakes) {
      EXPECT_EQ(e.overrides.size(), 1u) << "only the tapped object moves";
    }
    w.ExpectAllEnded();
  }
}

TEST(Effects, ACloseUpGrowsFromTheTappedObjectToItsFullRect) {
  Window w;
  const Rect door = w.h.scene().WorldRect(w.h.Id("room01doorR01"));
  w.Tap("room01doorR01");
  const int root = w.h.Id("cutInAns01_01");
  ASSERT_TRUE(w.h.scene().Visible(root));
  const Rect full = w.h.scene().WorldRect(root);
  ExpectNear(Placed(full, w.At(0).overrides.at(root)), door, 1);
  const Rect mid = Placed(full, w.At(Effects::kZoom / 2).overrides.at(root));
  EXPECT_GT(mid.w, door.w);
  EXPECT_LT(mid.w, full.w);
  ExpectNear(Placed(full, w.At(Effects::kZoom - 1).overrides.at(root)), full, 1);
  EXPECT_EQ(w.At(Effects::kZoom).overrides.count(root), 0u);
  w.ExpectAllEnded();
}

TEST(Effects, ATakenFragmentSparklesOnItsWayToTheCounter) {
  Window w;
  const Rect fragment = w.h.scene().WorldRect(w.h.Id("room01Kakera20"));
  w.Tap("room01Kakera20");
  ASSERT_FALSE(w.h.Shown("room01Kakera20"));
  const Rect counter = w.h.scene().WorldRect(w.h.Id("KakeraValue"));
  const FrameExtras& first = w.At(0);
  ExpectNear(Bounds(w.CopiesOf(first, "room01Kakera20")), fragment, 1);
  EXPECT_TRUE(std::any_of(first.above.begin(), first.above.end(), [](const DrawItem& it) {
    return it.id < 0 && it.kind == DrawKind::Emoji;
  })) << "sparkles";
  const Rect last = Bounds(w.CopiesOf(w.At(Effects::kFly - 1), "room01Kakera20"));
  EXPECT_NEAR(CentreX(last), CentreX(counter), 3);
  EXPECT_NEAR(CentreY(last), CentreY(counter), 3);
  EXPECT_LE(last.w, counter.w);
  w.ExpectAllEnded();
}

TEST(Effects, ATakenItemFliesFromWhereItLayToItsIconInTheBar) {
  Window w;
  w.Tap("room01ClosetR01");  // the close-up with the item, its lock already open
  w.h.Force("cutInAns04Door01", false);
  w.h.Force("cutInAns04Door02", true);
  w.Step();
  w.At(10 * Effects::kFly);
  const Rect lay = w.h.scene().WorldRect(w.h.Id("cutInAns04Item01"));
  w.Tap("cutInAns04Item01");
  const int icon = w.h.Id("icon_Item01_1");
  ASSERT_TRUE(w.h.scene().Visible(icon));
  const Rect slot = w.h.scene().WorldRect(icon);
  // The icon fades in as it appears; its copy shows that from the next frames on.
  for (int i = 0; i < 3; ++i) w.Step();
  const FrameExtras& first = w.At(0);
  EXPECT_EQ(first.overrides.at(icon).alpha, 0) << "the icon waits for its copy";
  const Rect start = Bounds(w.CopiesOf(first, "icon_Item01_1"));
  EXPECT_NEAR(CentreX(start), CentreX(lay), 1);
  EXPECT_NEAR(CentreY(start), CentreY(lay), 1);
  ExpectNear(Bounds(w.CopiesOf(w.At(Effects::kFly - 1), "icon_Item01_1")), slot, 4);
  w.ExpectAllEnded();
}

// One object hides and another shows in its place in one frame: a copy of the hidden one leaves
// the way its kind opens, the new one eases in. A solved lock's body goes when its mark shows,
// or a little after (the game waits a moment), and its dials flash.
struct SwapCase {
  const char* closeUp;
  const char* hides;
  const char* shows;
  Exit exit;
  bool showsFirst;
};
const SwapCase kSwaps[] = {
    {"cutInUse01_01", "cutInUse01Door01", "cutInUse01Door01Open", Exit::Swing, false},
    {"cutInAns01_01", "cutInAns01Door01", "ans01Correct", Exit::Unlock, false},
    {"cutInAns02_01", "cutInAns02Door01", "ans02Correct", Exit::Unlock, true},
};

TEST(Effects, WhatOpensLeavesAsACopyInsteadOfVanishing) {
  for (const SwapCase& c : kSwaps) {
    SCOPED_TRACE(c.hides);
    Window w;
    w.h.Force(c.closeUp, true);
    w.Step();
    w.At(10 * Effects::kFly);
    w.Draw();
    EXPECT_EQ(ExitFor(w.h.scene(), w.h.Id(c.hides)), c.exit);
    const Rect was = Bounds(ObjectItems(w.h.scene(), w.h.Id(c.hides)));
    if (c.showsFirst) {
      w.h.SetShown(c.shows, true);
      w.Step();
    }
    w.h.SetShown(c.hides, false);
    w.h.SetShown(c.shows, true);
    w.Step();
    w.started = w.now;
    ExpectNear(Bounds(w.CopiesOf(w.At(0), c.hides)), was, 1);
    const FrameExtras& mid = w.At(Effects::kExit / 2);
    const std::vector<DrawItem> copies = w.CopiesOf(mid, c.hides);
    ASSERT_FALSE(copies.empty());
    if (c.exit == Exit::Swing) {
      const Rect b = Bounds(copies);
      EXPECT_LT(b.w, was.w * 0.5f) << "swung most of the way";
      EXPECT_NEAR(b.x, was.x, 1) << "about its hinge";
      EXPECT_LT(mid.overrides.at(w.h.Id(c.shows)).alpha, 1) << "the open one eases in";
    } else {
      const bool dialsFlash = std::any_of(copies.begin(), copies.end(), [&](const DrawItem& it) {
        return w.h.scene().nodes[it.id].name().find("Dial") != std::string::npos && it.flash > 0;
      });
      EXPECT_TRUE(dialsFlash);
    }
    w.ExpectAllEnded();
  }
}

// Under an open panel a swap shows no copy: drawn over everything, it would come to the front.
TEST(Effects, NothingLeavesInFrontOfWhatCoveredIt) {
  Window w;
  w.h.Force("cutInUse01_01", true);
  w.h.Force("itemBG_Black", true);
  w.Step();
  w.At(10 * Effects::kFly);
  w.Draw();
  w.h.SetShown("cutInUse01Door01", false);
  w.h.SetShown("cutInUse01Door01Open", true);
  w.Step();
  w.started = w.now;
  EXPECT_TRUE(w.CopiesOf(w.At(0), "cutInUse01Door01").empty());
  w.ExpectAllEnded();
}

// A picture that changes outside the house (a friend's icon in the bar, the title's banner) is no
// door: it changes in place, and the window goes back to idle at once.
TEST(Effects, OnlyThingsOfTheHouseOpen) {
  Window w;
  w.Draw();
  w.h.SetShown("icon_Chara01_0", false);
  w.h.SetShown("icon_Chara01_1", true);
  w.Step();
  w.started = w.now;
  EXPECT_TRUE(w.CopiesOf(w.At(0), "icon_Chara01_0").empty());
  EXPECT_FALSE(w.fx.Running());
}

// What appears glows round its drawn rect: at once where the player looks, and under an open
// close-up only once that closes.
std::vector<DrawItem> Rings(const FrameExtras& e) {
  std::vector<DrawItem> out;
  for (const DrawItem& it : e.above)
    if (it.kind == DrawKind::RoundOutline && it.id < 0) out.push_back(it);
  return out;
}

TEST(Effects, WhatAppearsGlowsOnceThePlayerCanSeeIt) {
  for (bool underCloseUp : {false, true}) {
    SCOPED_TRACE(underCloseUp ? "under a close-up" : "in view");
    Window w;
    if (underCloseUp) {
      w.h.Force("cutInAns01_01", true);
      w.Step();
      w.At(10 * Effects::kFly);
      w.Draw();
    }
    w.h.SetShown("room01Hashigo01", true);
    w.Step();
    w.started = w.now;
    if (underCloseUp) {
      EXPECT_TRUE(Rings(w.At(Effects::kGlow / 4)).empty()) << "nothing glows under the close-up";
      w.h.SetShown("cutInAns01_01", false);
      w.Step();
      w.started = w.now;
    }
    const std::vector<DrawItem> rings = Rings(w.At(Effects::kGlow / 4));
    ASSERT_EQ(rings.size(), 1u);
    const Rect ladder = Bounds(ObjectItems(w.h.scene(), w.h.Id("room01Hashigo01")));
    EXPECT_LE(rings[0].rect.x, ladder.x);
    EXPECT_GE(rings[0].rect.x + rings[0].rect.w, ladder.x + ladder.w);
    EXPECT_GT(rings[0].alpha, 0.5f);
    w.ExpectAllEnded();
  }
}

TEST(Effects, TheOpeningMotionComesFromTheName) {
  testing::Harness h;
  const std::pair<const char*, Exit> kinds[] = {
      {"room01doorR01", Exit::Swing},     {"room02Desk01", Exit::SlideDown},  {"room05BoxR01", Exit::Lift},
      {"room06CarryClose01", Exit::Lift}, {"cutInAns01Door01", Exit::Unlock}, {"room08CurtainClose01", Exit::Fade},
  };
  for (const auto& [name, exit] : kinds) EXPECT_EQ(ExitFor(h.scene(), h.Id(name)), exit) << name;
}

}  // namespace
}  // namespace kakera::window
