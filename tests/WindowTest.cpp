// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstring>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "app/window/EscapeKey.h"
#include "app/window/Hover.h"
#include "app/window/Icon.h"
#include "app/window/Layout.h"
#include "app/window/Offscreen.h"
#include "app/window/Png.h"
#include "app/window/Renderer.h"
#include "app/window/Svg.h"
#include "engine/Errors.h"

namespace kakera::window {
namespace {

// A hand-built scene: each object is {name, parent, rect, handler or "" or "(blocks)"}.
struct Obj {
  const char* name;
  // Index of the parent within the same list, or -1 for a root. A parent has to stand before its
  // children, because the constructor links each child to a node that already exists.
  int parent;
  // Position relative to the parent, in canvas units of 1080x1920; the closeUpClose entry at y 20
  // under a parent at y 200 lies at 220.
  Rect rect;
  const char* handler;
};

// Builds a Scene without data files or an engine, for tests of layout, hit testing and drawing.
// The scene's nodes point into defs_, so the definitions have to live as long as the scene is
// used, and a copy's nodes would still point at the first object's definitions.
class TreeScene {
 public:
  explicit TreeScene(const std::vector<Obj>& objs) {
    defs_.reserve(objs.size());
    for (const Obj& o : objs) {
      ObjectDef d;
      d.name = o.name;
      d.parent = o.parent;
      d.rect = o.rect;
      // "(blocks)" makes an object that stops taps and calls nothing. An empty handler leaves it
      // merely drawn, and other text becomes a call on GameManager, which makes it a button.
      if (std::string(o.handler) == "(blocks)") d.blocks = true;
      else if (*o.handler) d.calls.push_back(CallDef{"GameManager", o.handler, "", nullptr});
      defs_.push_back(std::move(d));
    }
    // A second pass, because the nodes store addresses of elements in defs_. They are taken once
    // the vector has its final size, as growth could move the definitions.
    for (std::size_t i = 0; i < defs_.size(); ++i) {
      Node n;
      n.def = &defs_[i];
      n.parent = defs_[i].parent;
      n.rect = defs_[i].rect;
      scene.nodes.push_back(n);
      scene.byName.emplace(defs_[i].name, static_cast<int>(i));
      // The order in the list becomes the order of roots and siblings, and with it what lies above
      // what.
      if (n.parent < 0) scene.roots.push_back(static_cast<int>(i));
      else scene.nodes[n.parent].children.push_back(static_cast<int>(i));
    }
  }
  // Gives the node, for state that changes while running, such as activeSelf, visual or picture;
  // look() gives the fixed marks and colours in the definition. Both expect a name that is in the
  // list.
  Node& operator[](const char* name) { return scene.nodes[scene.Find(name)]; }
  Look& look(const char* name) { return defs_[static_cast<std::size_t>(scene.Find(name))].look; }
  std::vector<std::string> Names(const std::vector<int>& ids) const {
    std::vector<std::string> out;
    for (int id : ids) out.push_back(scene.nodes[id].name());
    return out;
  }
  // A negative id means that Esc has nothing to press, written as "none" so that a failed
  // comparison reads in names.
  std::string Escape() const {
    int id = EscapeTarget(scene);
    return id < 0 ? "none" : scene.nodes[id].name();
  }
  Scene scene;

 private:
  std::vector<ObjectDef> defs_;
};

// Room 1 with its menu button, a close-up with its close button, a closet whose name only
// sounds like closing, and the privacy form over everything.
class EscapeScene : public ::testing::Test {
 protected:
  EscapeScene()
      : t({
            {"room", -1, {0, 0, 1080, 1920}, ""},
            {"menuButton", 0, {900, 40, 140, 140}, "PushButton_Menu"},
            {"room01Closet01", 0, {100, 600, 300, 600}, "PushButton_Closet"},
            {"closeUp", -1, {0, 200, 1080, 1400}, "(blocks)"},
            {"closeUpClose", 3, {880, 20, 160, 160}, "PushButton_CloseUp"},
            {"closeUpClose01", 3, {100, 900, 200, 200}, "PushButton_Prop"},  // a prop, closes nothing
            {"form", -1, {0, 0, 1080, 1920}, "(blocks)"},
            {"formDismiss", 6, {340, 1500, 400, 160}, "PushButton_Dismiss"},
        }) {
    // The target follows from these marks and not from names. The two closes marks hold the id of
    // the view that the button closes, while closeUpClose01 stays unmarked despite its name.
    t.look("menuButton").escMenu = true;
    t.look("closeUpClose").closes = t.scene.Find("closeUp");
    t.look("formDismiss").closes = t.scene.Find("form");
    // Both views start hidden; each test opens the ones it needs.
    t["closeUp"].activeSelf = false;
    t["form"].activeSelf = false;
  }
  TreeScene t;
};

TEST_F(EscapeScene, NothingOpenTakesTheMenu) { EXPECT_EQ(t.Escape(), "menuButton"); }

TEST_F(EscapeScene, AnOpenCloseUpTakesItsClose) {
  t["closeUp"].activeSelf = true;
  EXPECT_EQ(t.Escape(), "closeUpClose");
}

TEST_F(EscapeScene, ThePrivacyFormTakesItsDismissOverAnything) {
  t["closeUp"].activeSelf = true;
  t["form"].activeSelf = true;
  EXPECT_EQ(t.Escape(), "formDismiss");
}

// Takes the conditions away one at a time: the view to be closed must be visible, the button must
// be reachable by a tap, and the menu is the answer only while it can be pressed itself.
TEST_F(EscapeScene, OnlyWhatATapReachesCounts) {
  // A close whose view is not on screen is no target, even while the button itself shows.
  t.look("closeUpClose").closes = t.scene.Find("form");
  // The close button now names the hidden form as its view, so it drops out. The menu button spans
  // y 40 to 180 and the close-up begins at y 200, so the menu is still reachable and is chosen.
  t["closeUp"].activeSelf = true;
  EXPECT_EQ(t.Escape(), "menuButton");
  t.look("closeUpClose").closes = t.scene.Find("closeUp");
  // A cover over the close-up's close (a message on top) takes the tap, so Esc does nothing.
  t["form"].activeSelf = true;
  // With its dismiss hidden, the form covers the whole canvas and offers no button, which shuts
  // off the close-up's close and the menu alike.
  t["formDismiss"].activeSelf = false;
  EXPECT_EQ(t.Escape(), "none");
  t["form"].activeSelf = false;
  t["closeUp"].activeSelf = false;
  // Only the closet is left as a button here, and it carries no mark, so nothing is chosen.
  t["menuButton"].activeSelf = false;
  EXPECT_EQ(t.Escape(), "none");
}

// The real scenes, as their marks say.
std::string EscapeIn(const Scene& scene) {
  int id = EscapeTarget(scene);
  return id < 0 ? "none" : scene.nodes[id].name();
}

// Runs on the game's own scene data, so it also checks that the marks are set there. Each step
// starts from the state the one before it left, which is why the preconditions are ASSERTs.
TEST(EscapeInTheGame, TheTutorialTakesItsSkipThenRoomOneTheMenuAndAnOpenCloseUpItsClose) {
  testing::Harness h;
  h.Settle();
  ASSERT_EQ(EscapeIn(h.engine->scene()), "tutoSkip01");
  h.engine->Press(h.engine->scene().Find("tutoSkip01"));
  h.Wait(3);
  EXPECT_EQ(EscapeIn(h.engine->scene()), "upperMenuButton01") << "not the closet, nor a prop's Close01";
  ASSERT_EQ(h.Tap("room01doorR01"), "room01doorR01");
  h.Wait(0.5);
  // The name is taken from the target found, so the test holds for whichever close-up the door
  // opens, as long as its button follows the _CloseButton naming.
  const std::string close = EscapeIn(h.engine->scene());
  ASSERT_TRUE(close.ends_with("_CloseButton")) << close;
  const Look& look = h.engine->scene().nodes[h.engine->scene().Find(close)].def->look;
  // The view has to be visible before the press, or the check that it is hidden afterwards would
  // prove nothing.
  ASSERT_TRUE(h.engine->scene().Visible(look.closes));
  h.engine->Press(h.engine->scene().Find(close));
  h.Wait(0.5);
  EXPECT_FALSE(h.engine->scene().Visible(look.closes)) << "Esc's press closed the close-up";
  EXPECT_EQ(EscapeIn(h.engine->scene()), "upperMenuButton01");
}

TEST(EscapeInTheGame, ThePrivacyFormTakesItsDismissAndTheTitleAloneNothing) {
  EngineOptions o;
  o.dataDir = "data";
  o.saveDir = ".";
  o.consentMode = "eea";
  // The title runs for 9 s so that the consent form has come up; the assertion after it stops the
  // test if it has not.
  testing::Harness title("TitleScene", o);
  title.RunFor(9);
  ASSERT_TRUE(title.Shown("ConsentForm01"));
  EXPECT_EQ(EscapeIn(title.scene()), "ConsentDismiss01");
  title.Tap("ConsentDismiss01");
  title.RunFor(0.5);
  ASSERT_FALSE(title.Shown("ConsentForm01"));
  EXPECT_EQ(EscapeIn(title.scene()), "none") << "the title has no menu";
}

// The cover spans y 900 to 1300. "covered" (1000 to 1200) lies wholly beneath it, while "half"
// (1200 to 1400) keeps its lower 100 units free and still counts.
TEST(WindowLayout, TappableObjectsAreTheButtonsAHitTestReaches) {
  TreeScene t({
      {"room", -1, {0, 0, 1080, 1920}, ""},
      {"open", 0, {100, 100, 200, 200}, "PushButton_A"},
      {"covered", 0, {0, 1000, 200, 200}, "PushButton_B"},  // wholly under the cover
      {"half", 0, {900, 1200, 180, 200}, "PushButton_C"},   // its lower part sticks out
      {"hidden", 0, {400, 100, 100, 100}, "PushButton_D"},
      {"offCanvas", 0, {2000, 100, 100, 100}, "PushButton_E"},
      {"sign", 0, {600, 100, 100, 100}, ""},  // drawn, but no button
      {"cover", -1, {0, 900, 1080, 400}, "(blocks)"},
      {"onCover", 7, {400, 100, 200, 100}, "PushButton_Close"},  // a dialog's own button
      {"underSign", 0, {600, 100, 100, 100}, "PushButton_F"},    // a later sibling is above the sign
  });
  t["hidden"].activeSelf = false;
  // The result is in drawing order, not list order: onCover belongs to the second root, so it
  // comes after underSign, although it stands before it in the list.
  EXPECT_EQ(t.Names(TappableObjects(t.scene)), (std::vector<std::string>{"open", "half", "underSign", "onCover"}));
  // Hiding the cover frees "covered" and also removes onCover, which goes with its parent.
  t["cover"].activeSelf = false;  // hidden covers block nothing
  EXPECT_EQ(t.Names(TappableObjects(t.scene)), (std::vector<std::string>{"open", "covered", "half", "underSign"}));
}

TEST(WindowLayout, TheHoverIsWhatATapAtThePointerWouldPress) {
  TreeScene t({
      {"room", -1, {0, 0, 1080, 1920}, ""},
      {"door", 0, {100, 100, 300, 300}, "PushButton_Door"},
      {"sign", 0, {500, 100, 300, 300}, ""},
      {"cover", -1, {0, 1000, 1080, 920}, "(blocks)"},
      {"underCover", 0, {100, 1200, 300, 300}, "PushButton_Hidden"},
  });
  struct Case {
    float x, y;
    const char* hovered;
  } cases[] = {
      {250, 250, "door"},   // a button
      {650, 250, "none"},   // drawn, but it takes no tap
      {250, 1350, "none"},  // the cover takes the tap, and does nothing with it
      {900, 700, "none"},   // the bare room
  };
  for (const Case& c : cases) {
    // The pointer is given in canvas units, already converted from the window; a negative id means
    // there is nothing to highlight.
    int id = HoverTarget(t.scene, std::pair{c.x, c.y});
    EXPECT_EQ(id < 0 ? "none" : t.scene.nodes[id].name(), c.hovered) << c.x << "," << c.y;
  }
  EXPECT_EQ(HoverTarget(t.scene, std::nullopt), -1) << "in the bars";
  t["cover"].activeSelf = false;
  // The same point as in the third case now falls through to the button, which spans x 100 to 400
  // and y 1200 to 1500.
  EXPECT_EQ(t.Names({HoverTarget(t.scene, std::pair{250.0f, 1350.0f})}), std::vector<std::string>{"underCover"});
}

// The part after the last "_" or "-" decides, with folder and extension left out:
// "Pictures/lamp-#ff8800.png" gives the colour ff8800. Only "#" with exactly six hex digits makes
// a swatch, and the opaque alpha ff is appended to it; otherwise the part is shown as text or as
// an emoji.
TEST(WindowLayout, APictureShowsAsTextSwatchOrEmojiByItsLastPart) {
  struct Case {
    const char* label;
    const char* picture;
    const char* lookEmoji;
    std::string text, emoji;
    std::uint32_t swatch;  // 0: none
  } cases[] = {
      {"", "dial_3", "", "3", "", 0},
      {"", "Pictures/lamp-#ff8800.png", "", "", "", 0xff8800ffu},
      {"", "lamp_#FF8800", "", "", "", 0xff8800ffu},
      {"", "dial_#ff88", "", "#ff88", "", 0},  // not a colour
      {"", "dial_#ff88zz", "", "#ff88zz", "", 0},
      {"", "sym_\U0001F511", "", "", "\U0001F511", 0},         // a key
      {"", "arrow_\u2190", "", "", "\u2190", 0},               // the first code point taken as emoji
      {"", "name_\u00e9t\u00e9", "", "\u00e9t\u00e9", "", 0},  // accented Latin stays text
      {"", "sym_\u2600", "\U0001F319", "", "\u2600", 0},       // the picture's symbol wins over the look's
      {"", "dial_2", "\U0001F319", "2", "\U0001F319", 0},      // emoji above, text below
      {"Open", "dial_3", "", "Open", "", 0},                   // a label wins over the picture
      {"", "", "\U0001F319", "", "\U0001F319", 0},
  };
  for (const Case& c : cases) {
    // The node only points to this definition, so it is declared first and outlives the node.
    ObjectDef def;
    def.look.emoji = c.lookEmoji;
    Node n;
    n.def = &def;
    n.label = c.label;
    n.picture = c.picture;
    Content got = ContentOf(n);
    EXPECT_EQ(got.text, c.text) << c.picture;
    EXPECT_EQ(got.emoji, c.emoji) << c.picture;
    // Zero can stand for "no swatch" because a real swatch carries the alpha ff and so is never 0.
    EXPECT_EQ(got.swatch.value_or(0), c.swatch) << c.picture;
  }
}

// The 1080x1920 canvas is drawn at half size, so each probe lies at half its canvas position. The
// swatch's centre (270, 240) is read at (135, 120), and the framed box's left edge at 540 begins
// at pixel 270.
TEST(WindowRender, LooksSwatchesSilhouettesOutlinesAndTheTapHighlight) {
  TreeScene t({
      {"bg", -1, {0, 0, 1080, 1920}, ""},
      {"swatch", 0, {0, 0, 540, 480}, ""},
      {"framed", 0, {540, 0, 540, 480}, ""},
      {"apple", 0, {0, 960, 540, 480}, ""},
      {"shadow", 0, {540, 960, 540, 480}, "PushButton_Shadow"},
      {"cover", -1, {0, 1440, 1080, 480}, "(blocks)"},
      {"underCover", 0, {0, 1500, 540, 400}, "PushButton_Hidden"},
      {"veil", 5, {540, 0, 540, 480}, ""},
  });
  // Look colours are 0xRRGGBBAA, whereas Pixel returns 0xRRGGBB without alpha.
  t.look("bg").color = 0xffffffffu;
  t["swatch"].picture = "lamp_#20c040";
  t.look("framed").color = 0x2040e0ffu;
  t.look("framed").outline = 0xff0000ffu;
  t.look("apple").emoji = "\U0001F34E";
  t.look("shadow").emoji = "\U0001F34E";
  t.look("shadow").silhouette = true;
  t.look("cover").color = 0x808080ffu;
  t.look("veil").color = 0x000000c8u;  // 200/255 black over the grey
  // underCover is listed after the cover but is the room's child, so the cover is above it.
  std::string fontError;
  // Messages are collected and not printed, so an emoji font that could not be loaded stops the
  // test here, ahead of the puzzling pixel differences it would cause.
  Offscreen out(540, 960, [&](std::string_view, std::string_view text) { fontError += std::string(text) + "\n"; });
  ASSERT_TRUE(out.ok()) << out.error();
  ASSERT_EQ(fontError, "") << "the emoji checks need fonts-noto-color-emoji";
  out.Draw(t.scene);
  EXPECT_EQ(out.Pixel(135, 120), 0x20c040u) << "the picture's colour fills the object";
  EXPECT_EQ(out.Pixel(405, 120), 0x2040e0u) << "inside the frame";
  EXPECT_EQ(out.Pixel(271, 120), 0xff0000u) << "the frame's left edge";
  EXPECT_EQ(out.Pixel(405, 1), 0xff0000u) << "the frame's top edge";
  const std::uint32_t apple = out.Pixel(135, 600), shadow = out.Pixel(405, 600);
  EXPECT_GT(apple >> 16, 0x80u) << std::hex << apple << ": a red apple";
  EXPECT_EQ(shadow, 0u) << std::hex << shadow << ": the same apple in black";
  EXPECT_EQ(out.Pixel(405, 490), 0xffffffu) << "a silhouette keeps the emoji's transparent parts";
  const std::uint32_t veiled = out.Pixel(405, 840);  // 128 * 55 / 255 = 27.6 in each channel
  EXPECT_TRUE(veiled == 0x1b1b1bu || veiled == 0x1c1c1cu) << std::hex << veiled;
  // Reference pixels without frames: one just inside the top edge of the shadow, the other on the
  // cover right above the hidden button. The later draws are compared with these two.
  const std::uint32_t plainShadow = out.Pixel(300, 485), plainCover = out.Pixel(135, 850);
  // The second argument asks for frames around tappable objects; the shadow has a handler, the
  // swatch has none.
  out.Draw(t.scene, true);
  EXPECT_NE(out.Pixel(300, 485), plainShadow) << "the tappable silhouette is framed";
  EXPECT_EQ(out.Pixel(135, 850), plainCover) << "nothing shows through the cover";
  EXPECT_EQ(out.Pixel(135, 120), 0x20c040u) << "no button, no frame";
  // spent holds the id of an object whose being shown marks this one as used up. underCover serves
  // as that switch, and it counts as shown even while the cover lies over it.
  t.look("shadow").spent = t.scene.Find("underCover");
  t["underCover"].activeSelf = false;
  out.Draw(t.scene, true);
  EXPECT_NE(out.Pixel(300, 485), plainShadow) << "framed while what marks it spent is hidden";
  t["underCover"].activeSelf = true;
  out.Draw(t.scene, true);
  EXPECT_EQ(out.Pixel(300, 485), plainShadow) << "a spent tappable is not framed";
}

// The window's own drawing over the canvas, on a software renderer in memory.
class Overlay : public ::testing::Test {
 protected:
  // Draws into a plain memory surface, so these tests need neither a window nor a video driver.
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(surface_);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_TRUE(sdl_) << SDL_GetError();
    fonts_ = std::make_unique<Fonts>([](std::string_view, std::string_view) {});
    renderer_ = std::make_unique<Renderer>(sdl_, *fonts_);
  }
  // The renderer holds references to the fonts and the SDL renderer, so it goes first, and the
  // fonts go before TTF_Quit. GoogleTest also calls this after a failed ASSERT in SetUp, hence the
  // null checks.
  void TearDown() override {
    renderer_.reset();
    fonts_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    TTF_Quit();
  }
  // SDL may queue drawing commands, so they have to be carried out before the surface's pixels are
  // read.
  void Flush() { SDL_RenderFlush(sdl_); }
  // Rows are pitch bytes apart, which may be more than 4 * width. The mask drops the alpha byte of
  // ARGB.
  std::uint32_t Pixel(int x, int y) const {
    std::uint32_t argb = 0;
    std::memcpy(&argb, static_cast<const char*>(surface_->pixels) + y * surface_->pitch + 4 * x, 4);
    return argb & 0xffffffu;
  }
  // Mean of the three channels, for comparing brightness where the exact blended colour does not
  // matter.
  static int Grey(std::uint32_t rgb) {
    return static_cast<int>((rgb >> 16 & 0xff) + (rgb >> 8 & 0xff) + (rgb & 0xff)) / 3;
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<Fonts> fonts_;
  std::unique_ptr<Renderer> renderer_;
};

TEST_F(Overlay, TheHoveredObjectIsBrighterAndFramedAndNothingElseChanges) {
  TreeScene t({
      {"bg", -1, {0, 0, 1080, 1920}, ""},
      {"door", 0, {100, 100, 400, 400}, "PushButton_Door"},
  });
  t.look("bg").color = 0x303030ffu;
  t.look("door").color = 0x2040a0ffu;
  renderer_->Draw(t.scene);
  // An id of -1 means that nothing is hovered; this frame gives the reference for the comparisons
  // below.
  renderer_->DrawHover(t.scene, -1);
  Flush();
  const std::uint32_t inside = Pixel(150, 150), outside = Pixel(400, 600);
  // The canvas is drawn again first, so that the highlight lies over a fresh picture.
  renderer_->Draw(t.scene);
  renderer_->DrawHover(t.scene, t.scene.Find("door"));
  Flush();
  EXPECT_GT(Grey(Pixel(150, 150)), Grey(inside)) << std::hex << Pixel(150, 150) << " over " << inside;
  // The door starts at canvas x 100, which is pixel 50, so 51 lies on its frame. The plain fill
  // 2040a0 has a mean of (32 + 64 + 160) / 3 = 85, so the frame has to exceed 185.
  EXPECT_GT(Grey(Pixel(51, 150)), Grey(inside) + 100) << "a light frame on its edge";
  EXPECT_EQ(Pixel(400, 600), outside);
}

TEST_F(Overlay, TheNoticeShowsItsTextInABandNearTheBottom) {
  TreeScene t({{"bg", -1, {0, 0, 1080, 1920}, ""}});
  t.look("bg").color = 0xe0e0e0ffu;
  renderer_->Draw(t.scene);
  renderer_->DrawNotice("Progress could not be saved: the disk is full");
  Flush();
  // The band spans y 780..890 of this 540x960 picture; above it the canvas shows as it was.
  EXPECT_EQ(Pixel(270, 300), 0xe0e0e0u);
  // This check gives the count below its meaning: the canvas itself is e0 grey, so without the
  // dark band nearly every pixel would count as light text.
  EXPECT_LT(Grey(Pixel(40, 835)), 0x40) << "the band's dark fill";
  int light = 0;
  for (int y = 785; y < 885; ++y)
    for (int x = 60; x < 480; ++x) light += Grey(Pixel(x, y)) > 0xc0;
  EXPECT_GT(light, 200) << "the text's pixels";
}

// Fills leave out what a later opaque rectangle covers; the pieces left must tile the rest.
TEST(WindowRender, ATranslucentVeilPartlyCoveredBlendsOnceEverywhereElse) {
  TreeScene t({
      {"bg", -1, {0, 0, 1080, 1920}, ""},
      {"veil", -1, {0, 0, 1080, 1920}, ""},
      {"box", -1, {300, 700, 480, 520}, ""},
      {"hiddenUnderBox", 1, {400, 800, 100, 100}, ""},
  });
  t.look("bg").color = 0xffffffffu;
  t.look("veil").color = 0x000000c8u;
  t.look("box").color = 0xe03020ffu;
  t.look("hiddenUnderBox").color = 0x00ff00ffu;
  Offscreen out(540, 960, [](std::string_view, std::string_view) {});
  ASSERT_TRUE(out.ok()) << out.error();
  out.Draw(t.scene);
  struct Probe {
    int x, y;
    const char* where;
  } veiled[] = {{270, 100, "above"},          {270, 900, "below"}, {50, 480, "left"},
                {500, 480, "right"},          {50, 100, "corner"}, {150, 349, "just above the box"},
                {149, 480, "just left of it"}};
  for (const Probe& p : veiled) {
    std::uint32_t px = out.Pixel(p.x, p.y);  // 255 * 55 / 255 = 55 in each channel
    EXPECT_TRUE(px == 0x373737u || px == 0x383838u) << p.where << ": " << std::hex << px;
  }
  // hiddenUnderBox is a child of the veil and is active, but the box is a later root and covers it
  // completely.
  EXPECT_EQ(out.Pixel(225, 425), 0xe03020u) << "inside the box, its child hidden";
  EXPECT_EQ(out.Pixel(150, 350), 0xe03020u) << "the box's top left pixel";
}

TEST(WindowLooks, SilhouetteOutlineAndAlignLoadOrFailWithTheirObject) {
  ComponentRegistry none;
  // Wraps a look in the smallest scene around it: one object named Sign, the name that the error
  // messages are checked for.
  auto scene = [](const std::string& look) {
    return R"({"scene": "S", "objects": [{"name": "Sign", "look": )" + look + "}]}";
  };
  SceneData ok =
      ParseSceneData(scene(R"({"silhouette": true, "outline": "#ff000080", "align": "top"})"), "s.json", none);
  const Look& l = ok.objects.at(0).look;
  EXPECT_TRUE(l.silhouette);
  // Eight hex digits carry their own alpha, here 80, and keep it.
  EXPECT_EQ(l.outline.value_or(0), 0xff000080u);
  EXPECT_TRUE(l.alignTop);
  // "middle" is an accepted value that gives the same result as no mark, unlike "bottom" in the
  // list of bad ones; entries left out stay unset.
  SceneData plain = ParseSceneData(scene(R"({"align": "middle"})"), "s.json", none);
  EXPECT_FALSE(plain.objects.at(0).look.alignTop);
  EXPECT_FALSE(plain.objects.at(0).look.silhouette);
  EXPECT_FALSE(plain.objects.at(0).look.outline);

  struct Case {
    const char* look;
    const char* problem;
  } bad[] = {
      {R"({"outline": "red"})", "bad colour 'red'"},
      {R"({"align": "bottom"})", "bad look entry 'align'"},
      {R"({"silhouette": "yes"})", "bad look entry 'silhouette'"},
  };
  for (const Case& c : bad) {
    try {
      ParseSceneData(scene(c.look), "s.json", none);
      // Reached only when nothing was thrown, so a bad look that loads fails the test as well.
      ADD_FAILURE() << c.look << " loaded";
    } catch (const DataError& e) {
      // Exactly one problem is expected, so a bad entry must not bring further messages with it.
      // The problem has to name both the object and the entry, to be found in a large scene file.
      ASSERT_EQ(e.problems().size(), 1u) << c.look;
      EXPECT_NE(e.problems()[0].find("Sign"), std::string::npos) << e.problems()[0];
      EXPECT_NE(e.problems()[0].find(c.problem), std::string::npos) << e.problems()[0];
    }
  }
}

TEST(WindowLayout, PlacementAddsParentOffsetsAndMultipliesAlphaAndScale) {
  TreeScene t({
      {"panel", -1, {100, 100, 400, 200}, ""},
      {"item", 0, {50, 20, 100, 40}, ""},
      {"hidden", 0, {0, 0, 10, 10}, ""},
      {"underHidden", 2, {0, 0, 5, 5}, ""},
      {"last", -1, {0, 0, 1080, 1920}, ""},
  });
  // The offset moves the panel to (110, 80). Doubling 400x200 to 800x400 about the centre puts the
  // left edge at 310 - 400 = -90 and the top at 180 - 200 = -20.
  t["panel"].visual = Visual{10, -20, 0.5f, 2.0f};  // scale 2 about the panel's centre (310, 180)
  t["item"].visual.alpha = 0.5f;
  t["hidden"].activeSelf = false;
  std::vector<Placed> p = PlaceVisible(t.scene);
  // Five objects give three: "hidden" drops out and takes underHidden with it, although that one
  // is itself active. The size is asserted because the lines below index into the list.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(t.scene.nodes[p[0].id].name(), "panel");
  EXPECT_EQ(t.scene.nodes[p[1].id].name(), "item");
  EXPECT_EQ(t.scene.nodes[p[2].id].name(), "last");
  const Rect& panel = p[0].rect;
  EXPECT_FLOAT_EQ(panel.x, -90);
  EXPECT_FLOAT_EQ(panel.y, -20);
  EXPECT_FLOAT_EQ(panel.w, 800);
  EXPECT_FLOAT_EQ(panel.h, 400);
  const Rect& item = p[1].rect;  // offsets of the parent, then the parent's scale
  EXPECT_FLOAT_EQ(item.x, -90 + 2 * 50);
  EXPECT_FLOAT_EQ(item.y, -20 + 2 * 20);
  EXPECT_FLOAT_EQ(item.w, 200);
  EXPECT_FLOAT_EQ(item.h, 80);
  // The item's own alpha times its parent's: 0.5 * 0.5.
  EXPECT_FLOAT_EQ(p[1].alpha, 0.25f);
  EXPECT_FLOAT_EQ(p[1].scale, 2);
  EXPECT_FLOAT_EQ(p[2].alpha, 1);
}

// The smaller of the two ratios sets the scale. For 800x600 that is 600 / 1920 = 0.3125, which
// makes the canvas 337.5 wide and leaves (800 - 337.5) / 2 = 231.25 on each side.
TEST(WindowLayout, LetterboxKeepsTheAspectAndDropsTapsInTheBars) {
  struct Case {
    float outW, outH, x, y, scale;
  } cases[] = {
      {540, 960, 0, 0, 0.5f},           // exact portrait
      {800, 600, 231.25f, 0, 0.3125f},  // bars left and right
      {540, 1200, 0, 120, 0.5f},        // bars above and below
  };
  for (const Case& c : cases) {
    Letterbox b = FitCanvas(c.outW, c.outH);
    EXPECT_FLOAT_EQ(b.x, c.x) << c.outW << "x" << c.outH;
    EXPECT_FLOAT_EQ(b.y, c.y) << c.outW << "x" << c.outH;
    EXPECT_FLOAT_EQ(b.scale, c.scale) << c.outW << "x" << c.outH;
    // Whatever the bars, the middle of the output has to map to the middle of the canvas, (540,
    // 960).
    auto centre = ToCanvas(b, c.outW / 2, c.outH / 2);
    ASSERT_TRUE(centre);
    EXPECT_FLOAT_EQ(centre->first, 540);
    EXPECT_FLOAT_EQ(centre->second, 960);
    // One pixel left of the canvas and, on the next line, one below it: both must give no
    // position, so that a tap in the bars presses nothing.
    EXPECT_FALSE(ToCanvas(b, c.x - 1, c.outH / 2));
    EXPECT_FALSE(ToCanvas(b, c.outW / 2, c.y + kCanvasHeight * c.scale + 1));
  }
}

// 0xRRGGBB pixels of a picture file.
struct Picture {
  // The rows lie in px without padding, so a pixel is found at y * w + x.
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  unsigned Pixel(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x] & 0xffffffu; }
};

// Returns false and leaves the picture untouched when the file cannot be loaded. The surface from
// LoadPng is freed here, after its rows have been copied one at a time, because its pitch may be
// wider than the picture.
bool ReadPicture(const std::string& path, Picture& p) {
  std::string error;
  SDL_Surface* s = LoadPng(path, error);
  if (!s) return false;
  p.w = s->w;
  p.h = s->h;
  p.px.resize(static_cast<std::size_t>(p.w) * p.h);
  for (int y = 0; y < p.h; ++y)
    std::memcpy(&p.px[static_cast<std::size_t>(y) * p.w], static_cast<const char*>(s->pixels) + y * s->pitch,
                4 * static_cast<std::size_t>(p.w));
  SDL_FreeSurface(s);
  return true;
}

// The window (under a display-less video driver) and --screenshot (no video at all) show the same.
TEST(WindowScreenshot, ShowsTheCanvasLetterboxedWithItsObjects) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "kakera_window_test";
  fs::remove_all(dir);
  fs::create_directories(dir / "data/scenes");
  // The temporary streams close at the end of their statements, so the files are complete before a
  // process reads them.
  std::ofstream(dir / "data/scenes/TitleScene.json") << R"({"scene": "TitleScene", "objects": [
      {"name": "Canvas", "look": {"color": "#1d2540"}},
      {"name": "Box", "parent": "Canvas", "rect": [0, 0, 540, 480], "look": {"color": "#e03020"}},
      {"name": "Gone", "parent": "Canvas", "rect": [0, 960, 1080, 960], "shown": false, "look": {"color": "#ffffff"}}]})";
  std::ofstream(dir / "wait.script") << "wait 0.1\n";
  const std::string common = " --data " + (dir / "data").string() + " --save-dir " + dir.string();
  // An 800x600 picture: the canvas shows at 0.3125 from x = 231.25, with black bars beside it.
  struct Case {
    const char* how;
    std::string cmd;
  } cases[] = {
      {"window", "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KAKERA_WINDOW_SIZE=800x600 KAKERA_SCREENSHOT=" +
                     (dir / "window.png").string() + " KAKERA_SCREENSHOT_AFTER=0.1 " KAKERA_BINARY + common},
      {"--screenshot", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " KAKERA_BINARY " --screenshot " +
                           (dir / "--screenshot.png").string() + " --screenshot-size 800x600 --script " +
                           (dir / "wait.script").string() + common},
  };
  for (const Case& c : cases) {
    std::string out;
    // Standard error is joined to the output, so that the messages searched for below are seen and
    // a failure can show them.
    FILE* p = popen((c.cmd + " 2>&1").c_str(), "r");
    ASSERT_TRUE(p);
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int st = pclose(p);
    bool noVideo = false;
    for (const char* noWindow : {"cannot open a window", "this build has no window", "no display found"})
      noVideo = noVideo || out.find(noWindow) != std::string::npos;
    // Only the window run may be passed over for want of a video driver; --screenshot has to work
    // without one, so the same message there leads to a failure.
    if (noVideo && std::string(c.how) == "window") continue;  // no video driver here
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << c.how << "\n" << out;

    Picture b;
    const std::string shot = (dir / (std::string(c.how) + ".png")).string();
    ASSERT_TRUE(ReadPicture(shot, b)) << "no readable screenshot at " << shot << "\n" << out;
    EXPECT_EQ(b.w, 800) << c.how;
    EXPECT_EQ(b.h, 600) << c.how;
    // Picture pixels go back to the canvas by (x - 231.25) / 0.3125 and y / 0.3125. Pixel (300,
    // 75) is canvas (220, 240), inside the box, and (450, 450) is (700, 1440), where the object
    // that is not shown would be.
    EXPECT_EQ(b.Pixel(400, 300), 0x1d2540u) << c.how << ": centre: the canvas colour";
    EXPECT_EQ(b.Pixel(450, 450), 0x1d2540u) << c.how << ": the hidden object is not drawn";
    EXPECT_EQ(b.Pixel(300, 75), 0xe03020u) << c.how << ": the box at the canvas's top left";
    EXPECT_EQ(b.Pixel(100, 300), 0x000000u) << c.how << ": left bar";
    EXPECT_EQ(b.Pixel(700, 300), 0x000000u) << c.how << ": right bar";
  }
}

TEST(WindowIcon, TheGamesSvgIconIsFoundBesideItsDataAndReads) {
  namespace fs = std::filesystem;
  // The build's data is a link to the source tree's; an install puts data and icon under share/.
  auto found = FindIcon(fs::path(KAKERA_BINARY).parent_path() / "data");
  ASSERT_TRUE(found);
  // FindIcon has to resolve the link of the build's data directory to arrive at the source tree,
  // so the expected path is made canonical too.
  EXPECT_EQ(*found, fs::weakly_canonical(fs::path(KAKERA_SOURCE_DIR) / "dist/kakera.svg"));
  const fs::path share = fs::path(::testing::TempDir()) / "kakera_icon_test/share";
  fs::remove_all(share.parent_path());
  fs::create_directories(share / "kakera/data");
  fs::create_directories(share / "icons/hicolor/scalable/apps");
  fs::copy_file(*found, share / "icons/hicolor/scalable/apps/kakera.svg");
  // In the installed layout the icon is looked up from share/kakera/data in the icon theme next to
  // it under share/.
  EXPECT_EQ(FindIcon(share / "kakera/data"), share / "icons/hicolor/scalable/apps/kakera.svg");
  EXPECT_FALSE(FindIcon(share.parent_path() / "elsewhere/data"));
  std::ifstream in(*found);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  SDL_Surface* icon = RasteriseSvgText(text.str(), 0, 0, error);
  ASSERT_TRUE(icon) << error;
  EXPECT_GE(icon->w, 32);
  SDL_FreeSurface(icon);
}

// The real window under a display-less video driver, ended by SIGTERM as a desktop session
// ends it: the quit saves, ends at once, and says nothing on standard error unless asked.
struct Ended {
  // Stays -1 when the command could not be started, so such a run cannot pass for a clean exit.
  int status = -1;
  long ms = -1;  // from the signal to the exit
  std::string out;
};

// The shell starts the game in the background, sleeps, sends the signal and waits for the exit. It
// then prints "@ status milliseconds", taken from two nanosecond clock readings: 250000000 ns
// between them prints as 250.
Ended RunWindowThenTerminate(const std::string& args, double seconds) {
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " KAKERA_BINARY " " + args +
                          " 2>&1 & pid=$!; sleep " + std::to_string(seconds) +
                          "; t0=$(date +%s%N); kill -TERM $pid; wait $pid; st=$?; t1=$(date +%s%N);"
                          " echo \"@ $st $(( (t1 - t0) / 1000000 ))\"";
  Ended e;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return e;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) e.out += buf;
  pclose(p);
  // The last "@ " is taken because the game's own output comes before it. Once both numbers are
  // read, the marker is cut off, so out holds just what the game wrote and can be compared with an
  // empty string.
  auto at = e.out.rfind("@ ");
  if (at != std::string::npos && std::sscanf(e.out.c_str() + at, "@ %d %ld", &e.status, &e.ms) == 2) e.out.resize(at);
  return e;
}

TEST(WindowQuit, SigtermSavesTheGameAtOnceAndQuietly) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / "kakera_window_quit";
  for (bool verbose : {false, true}) {
    // Each round starts with an empty directory, so the save of the first run cannot satisfy the
    // check in the second.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Ended e = RunWindowThenTerminate(
        "--start-scene GameScene --save-dir " + dir.string() + (verbose ? " --verbose" : ""), 1.0);
    if (e.out.find("cannot open a window") != std::string::npos) GTEST_SKIP() << "no video driver here";
    // A process that the signal simply killed would be reported by the shell as 128 + 15 = 143, so
    // 0 means that the game ended by its own quit.
    EXPECT_EQ(e.status, 0) << e.out;
    EXPECT_GE(e.ms, 0);
    EXPECT_LT(e.ms, 1000) << "the quit must end within a second";
    EXPECT_TRUE(fs::exists(dir / "AutoSave.es3")) << "the quit saves\n" << e.out;
    if (verbose) EXPECT_NE(e.out.find("info: Quit\n"), std::string::npos) << e.out;
    else EXPECT_EQ(e.out, "") << "informational lines only with --verbose";
  }
}

}  // namespace
}  // namespace kakera::window
