// SPDX-License-Identifier: GPL-3.0-or-later
// The frame as a list: what is drawn, where, in which order, and what covering leaves out. No
// pixels are compared here; the list says it more exactly.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <sstream>

#include "Harness.h"
#include "app/window/DrawList.h"

namespace kakera::window {
namespace {

// A scene made in the test: objects in order, each under its parent (or a root).
struct Built {
  std::deque<ObjectDef> defs;  // the nodes point into it
  Scene scene;
  int Add(const std::string& name, Rect rect, Look look = {}, int parent = -1) {
    ObjectDef& d = defs.emplace_back();
    d.name = name;
    d.rect = rect;
    d.parent = parent;
    d.look = std::move(look);
    Node n;
    n.def = &d;
    n.parent = parent;
    n.rect = rect;
    const int id = static_cast<int>(scene.nodes.size());
    scene.nodes.push_back(n);
    if (parent < 0) scene.roots.push_back(id);
    else scene.nodes[parent].children.push_back(id);
    scene.byName.emplace(d.name, id);
    return id;
  }
};

Look Filled(std::uint32_t rgba, std::string shape = "") {
  Look l;
  l.color = rgba;
  l.shape = std::move(shape);
  return l;
}

const Letterbox kHalf = FitCanvas(540, 960);  // scale 0.5, no bars

std::vector<const DrawItem*> Of(const DrawList& list, int id) {
  std::vector<const DrawItem*> out;
  for (const DrawItem& d : list.items)
    if (d.id == id) out.push_back(&d);
  return out;
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

std::string Str(const Rect& r) {
  std::ostringstream s;
  s << r.x << "," << r.y << " " << r.w << "x" << r.h;
  return s.str();
}

// Opaque rectangles hide what lies under them: wholly (no item at all) or in part (the fill is
// cut into the pieces that show); translucent and round ones hide nothing but a round box's
// middle; and a canvas covered wholly needs no clearing.
TEST(DrawList, CoversLeaveOutWhatTheyHide) {
  Built b;
  const int back = b.Add("back", {0, 0, 1080, 1920}, Filled(0x202020ffu));
  const int hidden = b.Add("hidden", {100, 100, 200, 200}, Filled(0xff0000ffu));
  const int half = b.Add("half", {500, 100, 400, 200}, Filled(0x00ff00ffu));
  const int seen = b.Add("seen", {800, 600, 100, 100}, Filled(0xff0000ffu));
  const int glass = b.Add("glass", {750, 550, 200, 200}, Filled(0xffffff80u));  // over seen: no cover
  const int front = b.Add("front", {50, 50, 650, 300}, Filled(0x0000ffffu));
  const int round = b.Add("round", {100, 1000, 800, 800}, Filled(0x808080ffu, "round"));
  const int underRound = b.Add("underRound", {300, 1200, 100, 100}, Filled(0xff00ffffu), -1);
  b.scene.roots.pop_back();  // drawn under `round`: put it before it
  b.scene.roots.insert(b.scene.roots.begin() + 6, underRound);

  DrawList list = BuildDrawList(b.scene, kHalf);
  EXPECT_TRUE(Of(list, hidden).empty()) << "under an opaque rectangle";
  EXPECT_EQ(Of(list, seen).size(), 1u) << "under a translucent one";
  EXPECT_TRUE(Of(list, underRound).empty()) << "in the middle of an opaque round box";
  ASSERT_EQ(Of(list, glass).size(), 1u);
  // half: what front leaves of it (its right part) only.
  std::vector<const DrawItem*> pieces = Of(list, half);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(Str(pieces[0]->rect), "350,50 100x100");
  // back: many pieces, none under front, and all in front of nothing it covers.
  ASSERT_EQ(Of(list, front).size(), 1u);
  const Rect frontPx = Of(list, front)[0]->rect;
  EXPECT_EQ(Str(frontPx), "25,25 325x150");
  for (const DrawItem* d : Of(list, back)) {
    EXPECT_EQ(d->kind, DrawKind::Fill);
    EXPECT_FALSE(Overlaps(d->rect, frontPx)) << Str(d->rect);
  }
  EXPECT_EQ(Of(list, round).size(), 1u);
  EXPECT_FALSE(list.clear) << "the back covers the canvas";
  // Draw order: an object's items after those of everything before it.
  EXPECT_EQ(list.items.front().id, back);
  EXPECT_EQ(list.items.back().id, round);

  b.defs[back].look.color = 0x20202080u;  // see-through: the canvas is cleared first
  EXPECT_TRUE(BuildDrawList(b.scene, kHalf).clear);
  EXPECT_TRUE(BuildDrawList(b.scene, FitCanvas(600, 960)).clear) << "bars at the sides";
}

// Art that rasterises opaque covers like an opaque fill; see-through art does not; art that
// cannot be drawn leaves its fill.
TEST(DrawList, OpaqueArtCoversAndMissingArtLeavesTheFill) {
  Built b;
  const int under = b.Add("under", {100, 100, 200, 200}, Filled(0xff0000ffu));
  Look wall = Filled(0x00ff00ffu);
  wall.art = "wall.svg";
  const int art = b.Add("wall", {0, 0, 1080, 1920}, wall);
  struct Case {
    ArtShows shows;
    std::size_t underItems;
    DrawKind wallKind;
    bool clear;
  } cases[] = {
      {ArtShows::Opaque, 0, DrawKind::Art, false},
      {ArtShows::SeeThrough, 1, DrawKind::Art, true},
      {ArtShows::Nothing, 0, DrawKind::Fill, false},  // the fill is an opaque rectangle
  };
  for (const Case& c : cases) {
    std::vector<std::string> asked;
    DrawList list = BuildDrawList(b.scene, kHalf, nullptr, [&](const std::string& file, int w, int h) {
      asked.push_back(file + " " + std::to_string(w) + "x" + std::to_string(h));
      return c.shows;
    });
    EXPECT_EQ(asked, std::vector<std::string>{"wall.svg 540x960"});
    EXPECT_EQ(Of(list, under).size(), c.underItems) << static_cast<int>(c.shows);
    ASSERT_EQ(Of(list, art).size(), 1u);
    EXPECT_EQ(Of(list, art)[0]->kind, c.wallKind);
    EXPECT_EQ(Of(list, art)[0]->opaque, c.shows != ArtShows::SeeThrough) << static_cast<int>(c.shows);
    EXPECT_EQ(list.clear, c.clear);
  }
}

// A silhouette draws its colours and its emoji black, its alpha kept.
TEST(DrawList, ASilhouetteIsTintedBlack) {
  Built b;
  Look look = Filled(0xc08040a0u, "round");
  look.emoji = "🍎";
  look.outline = 0xffffffffu;
  look.silhouette = true;
  const int id = b.Add("shadow", {0, 0, 200, 200}, look);
  DrawList list = BuildDrawList(b.scene, kHalf);
  std::vector<const DrawItem*> items = Of(list, id);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->kind, DrawKind::RoundFill);
  EXPECT_EQ(items[0]->color, 0x000000a0u);
  EXPECT_EQ(items[1]->kind, DrawKind::Emoji);
  EXPECT_EQ(items[1]->tint, 0x000000u);
  EXPECT_EQ(items[2]->kind, DrawKind::RoundOutline);
  EXPECT_EQ(items[2]->color, 0x000000ffu);
  b.defs[0].look.silhouette = false;
  EXPECT_EQ(Of(BuildDrawList(b.scene, kHalf), id)[1]->tint, 0xffffffu);
}

// An effect's override moves, stretches and fades an object with its subtree, and leaves the
// scene alone; the effects' own items come last, from canvas units to pixels.
TEST(DrawList, OverridesMoveTheirSubtreeAndExtrasComeLast) {
  Built b;
  const int box = b.Add("box", {100, 100, 200, 100}, Filled(0xff0000ffu));
  Look art;
  art.art = "a.svg";
  const int child = b.Add("child", {0, 0, 100, 100}, art, box);
  const int other = b.Add("other", {600, 600, 100, 100}, Filled(0x00ff00ffu));
  FrameExtras fx;
  fx.overrides[box] = ObjectOverride{.dx = 40, .dy = -20, .sx = 2, .sy = 1, .alpha = 0.5f, .flash = 0.25f};
  DrawItem ripple;
  ripple.kind = DrawKind::RoundOutline;
  ripple.rect = {400, 400, 100, 100};
  ripple.width = 6;
  fx.above.push_back(ripple);

  DrawList plain = BuildDrawList(b.scene, kHalf);
  DrawList moved = BuildDrawList(b.scene, kHalf, &fx);
  EXPECT_EQ(Str(Of(plain, box)[0]->rect), "50,50 100x50");
  // The centre (200, 150) moves by (40, -20); x doubles about it: 100..500 wide at 0.5.
  const DrawItem& m = *Of(moved, box)[0];
  EXPECT_EQ(Str(m.rect), "20,40 200x50");
  EXPECT_FLOAT_EQ(m.alpha, 0.5f);
  EXPECT_FLOAT_EQ(m.flash, 0.25f);
  const DrawItem& c = *Of(moved, child)[0];
  EXPECT_EQ(Str(c.rect), "20,40 100x50") << "the child goes along";
  EXPECT_FLOAT_EQ(c.sx, 2);
  EXPECT_FLOAT_EQ(c.sy, 1);
  EXPECT_FLOAT_EQ(c.alpha, 0.5f);
  EXPECT_EQ(Str(Of(moved, other)[0]->rect), Str(Of(plain, other)[0]->rect)) << "others stay";
  EXPECT_EQ(b.scene.nodes[box].rect.x, 100) << "the scene is untouched";

  const DrawItem& last = moved.items.back();
  EXPECT_EQ(last.kind, DrawKind::RoundOutline);
  EXPECT_EQ(Str(last.rect), "200,200 50x50");
  EXPECT_FLOAT_EQ(last.width, 3);
  EXPECT_EQ(Str(last.clip), "0,0 540x960") << "no clip: the whole output";
}

// A copy of an object's items as effects keep them after it hides: canvas units, subtree only.
TEST(DrawList, ObjectItemsAreItsSubtreeInCanvasUnits) {
  Built b;
  const int box = b.Add("box", {100, 100, 200, 100}, Filled(0xff0000ffu));
  Look emoji;
  emoji.emoji = "⭐";
  b.Add("star", {10, 10, 50, 50}, emoji, box);
  b.Add("next", {0, 0, 10, 10}, Filled(0x00ff00ffu));
  std::vector<DrawItem> items = ObjectItems(b.scene, box);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(Str(items[0].rect), "100,100 200x100");
  EXPECT_EQ(items[1].kind, DrawKind::Emoji);
  EXPECT_EQ(Str(items[1].rect), "110,110 50x50");
  FrameExtras fx;
  fx.above = items;
  b.scene.nodes[box].activeSelf = false;  // hidden: only the copy shows
  DrawList list = BuildDrawList(b.scene, kHalf, &fx);
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(Str(list.items[2].rect), "55,55 25x25");
}

// ---------------------------------------------------------------- the game scene

struct GameView {
  testing::Harness h;
  GameView() {
    h.Settle();
    h.Call("PushButton_TutorialSkip01");  // past the tutorial, as a player skips it
    h.Idle(10);
  }
};

// Room 1 at 540x960: its backdrop's art fills the room view (canvas 40,380 1000x1000).
TEST(DrawList, RoomOneDrawsItsBackdropArtInTheRoomView) {
  GameView v;
  const Scene& scene = v.h.scene();
  const int room = v.h.Id("area_Room01");
  ASSERT_FALSE(scene.nodes[room].def->look.art.empty()) << "room 1 has no backdrop art";
  DrawList list = BuildDrawList(scene, kHalf);
  std::vector<const DrawItem*> items = Of(list, room);
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0]->kind, DrawKind::Art);
  EXPECT_EQ(items[0]->what, scene.nodes[room].def->look.art);
  EXPECT_EQ(Str(items[0]->rect), "20,190 500x500");
  const Rect view{20, 190, 500, 500};
  for (const DrawItem* d : items)  // cut where opaque things cover it, never outside the view
    EXPECT_TRUE(d->clip.x >= view.x && d->clip.y >= view.y && d->clip.x + d->clip.w <= view.x + view.w &&
                d->clip.y + d->clip.h <= view.y + view.h)
        << Str(d->clip);
}

// A dial's range strip: its symbols in order and the mark on the one the dial shows.
struct Strip {
  std::vector<std::string> symbols;
  std::vector<const DrawItem*> items;  // the symbols' and the mark's
  std::vector<int> marks;              // the range places marked
};

Strip StripOf(const DrawList& list, int id) {
  Strip s;
  for (const DrawItem* d : Of(list, id)) {
    if (d->rangeIndex < 0) continue;
    s.items.push_back(d);
    if (d->marked && d->kind == DrawKind::RoundFill) s.marks.push_back(d->rangeIndex);
    else if (!d->marked) s.symbols.push_back(d->what);
  }
  return s;
}

bool Inside(const Rect& in, const Rect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

// The dials of the house, by size and kind of symbol: every symbol in order in the dial's rect,
// below its value (which keeps at least half the dial), in rows of cells that do not overlap,
// text no smaller than the rest, and the picture's symbol alone marked.
TEST(DrawList, ARangeStripFitsEveryDialSizeAndSymbolKind) {
  struct Case {
    const char* what;
    float side;
    std::vector<std::string> range;
    const char* picture;
    std::size_t rows;
  } cases[] = {
      {"eight arrows",
       180,
       {"⬆️", "↗️", "➡️", "↘️", "⬇️", "↙️", "⬅️", "↖️"},
       "⬇️",
       2},
      {"four suits", 180, {"♠️", "♥️", "♦️", "♣️"}, "♣️", 1},
      {"seven digits", 180, {"1", "2", "3", "4", "5", "6", "7"}, "1", 1},
      {"roman numerals", 180, {"I", "II", "III", "IV", "V"}, "IV", 2},
      {"six digits on a small dial", 160, {"0", "1", "2", "3", "4", "5"}, "5", 1},
      {"seven colours on a smaller one", 131, {"🔴", "🟠", "🟡", "🟢", "🔵", "🟣", "🟤"}, "🟤", 2},
  };
  for (const Case& c : cases) {
    Built b;
    Look dial = Filled(0xfffaf0ffu, "round");
    dial.range = c.range;
    const int id = b.Add("dial", {100, 100, c.side, c.side}, dial);
    b.scene.nodes[id].picture = c.picture;
    const DrawList list = BuildDrawList(b.scene, kHalf);
    const Strip strip = StripOf(list, id);
    EXPECT_EQ(strip.symbols, c.range) << c.what;
    const int current = static_cast<int>(std::find(c.range.begin(), c.range.end(), c.picture) - c.range.begin());
    EXPECT_EQ(strip.marks, std::vector<int>{current}) << c.what;
    const Rect dialPx = ToPixels(kHalf, Rect{100, 100, c.side, c.side});
    const DrawItem* value = nullptr;
    for (const DrawItem* d : Of(list, id))
      if ((d->kind == DrawKind::Emoji || d->kind == DrawKind::Text) && d->rangeIndex < 0) value = d;
    ASSERT_NE(value, nullptr) << c.what;
    EXPECT_EQ(value->what, c.picture) << c.what;
    EXPECT_GE(value->rect.h, dialPx.h / 2 - 1) << c.what;
    std::set<float> rows;
    std::vector<Rect> cells;
    for (const DrawItem* d : strip.items) {
      EXPECT_TRUE(Inside(d->rect, dialPx)) << c.what << ": " << d->what << " " << Str(d->rect);
      EXPECT_LE(value->rect.y + value->rect.h, d->rect.y) << c.what << ": " << d->what;
      if (d->marked) continue;
      rows.insert(d->rect.y);
      for (const Rect& other : cells) EXPECT_FALSE(Overlaps(d->rect, other)) << c.what << ": " << d->what;
      cells.push_back(d->rect);
      if (d->kind == DrawKind::Text) {
        EXPECT_GE(d->text.px, kMinTextUnits * kHalf.scale) << c.what;
      } else {
        EXPECT_GE(std::min(d->rect.w, d->rect.h), 16) << c.what << ": " << d->what;  // 32 canvas units
      }
    }
    EXPECT_EQ(rows.size(), c.rows) << c.what;
  }
}

// Each lock's shown dials list the pictures the game turns them through, in its order; the
// dials that only `use` presses (no size) list none.
TEST(DrawList, EveryShownDialListsThePicturesItTurnsThrough) {
  GameView v;
  const Scene& scene = v.h.scene();
  int shown = 0;
  for (const ComponentDef& c : scene.data->components) {
    for (const auto& [field, pictures] : c.lists) {
      if (!field.starts_with("Ans") || !field.ends_with("buttonPicture")) continue;
      const std::string lock = field.substr(3, field.size() - 3 - std::string("buttonPicture").size());
      const auto dials = c.lists.find("Ans" + lock + "button_0");
      ASSERT_NE(dials, c.lists.end()) << field;
      for (const std::string& dial : dials->second) {
        const Node& node = scene.nodes[v.h.Id(dial)];
        if (node.rect.w > 0 && node.rect.h > 0) {
          ++shown;
          EXPECT_EQ(node.def->look.range, pictures) << dial;
        } else {
          EXPECT_TRUE(node.def->look.range.empty()) << dial;
        }
      }
    }
  }
  EXPECT_GT(shown, 60);  // the thirty locks show two to five dials each
}

// Lock 1's close-up: each of its three shown dials lists 0 to 5 with the value it shows marked,
// in text no smaller than the rest; a press moves the mark of that dial alone.
TEST(DrawList, ALockCloseUpShowsEachDialsRangeAndMarksItsValue) {
  GameView v;
  v.h.Call("PushButton_Room01DoorR01");
  v.h.Idle(2);
  const Scene& scene = v.h.scene();
  const std::vector<std::string> digits{"0", "1", "2", "3", "4", "5"};
  auto marks = [&] {
    const DrawList list = BuildDrawList(scene, kHalf);
    std::vector<int> out;
    for (int dial = 1; dial <= 6; ++dial) {
      const int id = v.h.Id("ans01Dial" + std::to_string(dial));
      const Strip strip = StripOf(list, id);
      if (scene.nodes[id].rect.w <= 0) {  // pressed by `use` alone: no strip
        EXPECT_TRUE(strip.items.empty()) << dial;
        continue;
      }
      EXPECT_EQ(strip.symbols, digits) << dial;
      EXPECT_EQ(strip.marks.size(), 1u) << dial;
      const Rect dialPx = ToPixels(kHalf, scene.WorldRect(id));
      for (const DrawItem* d : strip.items) {
        EXPECT_TRUE(Inside(d->rect, dialPx)) << dial << " " << d->what;
        if (d->kind == DrawKind::Text) {
          EXPECT_GE(d->text.px, kMinTextUnits * kHalf.scale) << dial;
        }
      }
      out.push_back(strip.marks.empty() ? -1 : strip.marks[0]);
    }
    return out;
  };
  EXPECT_EQ(marks(), (std::vector<int>{0, 0, 0}));
  v.h.Call("PushButton_Ans1_2");
  v.h.Call("PushButton_Ans1_2");
  v.h.Frames(1);
  EXPECT_EQ(marks(), (std::vector<int>{0, 2, 0}));
}

// Objects a tap reaches should be drawn: an object shown only as flat boxes or only as an emoji
// (with or without a box under it) is an offender unless a pattern below excuses it (any case).
// The last group is for things whose art has not landed yet: shrink it as it does.
struct Excuse {
  const char* pattern;  // fnmatch, on the object's name
  const char* reason;
};
const Excuse kExcuses[] = {
    {"icon_*", "item bar slots: the item's own icon is drawn"},
    {"*Kakera*", "fragments: the 💎 is the fragment"},
    {"moveButton*", "move buttons: arrows"},
    {"*Close*", "close buttons: ✖️"},
    {"*Hint*", "hint buttons"},
    {"upper*", "the top bar's buttons"},
    {"bottom*", "the bottom bar's buttons"},
    // Not drawn yet, art to come (none at the moment): {"room05*", "room 5's things"}.
};

const Excuse* ExcuseFor(const std::string& name) {
  for (const Excuse& e : kExcuses)
    if (fnmatch(e.pattern, name.c_str(), FNM_CASEFOLD) == 0) return &e;
  return nullptr;
}

// Whether an object is drawn only as boxes or only as an emoji (its subtree counted).
bool FlatOnly(const Scene& scene, const DrawList& list, int id) {
  std::set<DrawKind> kinds;
  for (const DrawItem& d : list.items) {
    bool under = d.id == id;
    for (int a = d.id >= 0 ? scene.nodes[d.id].parent : -1; !under && a >= 0; a = scene.nodes[a].parent)
      under = a == id;
    if (under) kinds.insert(d.kind);
  }
  kinds.erase(DrawKind::Outline);
  kinds.erase(DrawKind::RoundOutline);
  const bool boxes = !kinds.empty() && std::all_of(kinds.begin(), kinds.end(), [](DrawKind k) {
    return k == DrawKind::Fill || k == DrawKind::RoundFill;
  });
  return boxes || kinds == std::set<DrawKind>{DrawKind::Emoji} ||
         kinds == std::set<DrawKind>{DrawKind::Emoji, DrawKind::Fill} ||
         kinds == std::set<DrawKind>{DrawKind::Emoji, DrawKind::RoundFill};
}

// Every location view (the room panel moved to it) and every close-up (forced open over room 1).
std::map<std::string, std::string> Offenders(GameView& v, const std::vector<std::string>& closeUps) {
  Scene& scene = v.h.scene();
  std::map<std::string, std::string> out;  // name -> the first view it shows in
  auto check = [&](const std::string& view) {
    DrawList list = BuildDrawList(scene, kHalf);
    for (int id : TappableObjects(scene))
      if (FlatOnly(scene, list, id) && !ExcuseFor(scene.nodes[id].name())) out.emplace(scene.nodes[id].name(), view);
  };
  const int panel = v.h.Id("panelRooms");
  const Rect home = scene.nodes[panel].rect;
  for (int area : scene.nodes[panel].children) {
    const Node& a = scene.nodes[area];
    if (!a.def->name.starts_with("area_")) continue;
    scene.nodes[panel].rect.x = home.x - a.rect.x;
    scene.nodes[panel].rect.y = home.y - a.rect.y;
    check(a.def->name);
  }
  scene.nodes[panel].rect = home;
  v.h.Force("cutInLayer", true);
  for (const std::string& root : closeUps) {
    v.h.Force(root, true);
    check(root);
    v.h.Force(root, false);
  }
  return out;
}

const std::vector<std::string> kCloseUps = {
#define GM_CLOSEUP(root) #root,
#define GM_BOX(box, root)
#include "game/CloseUps.def"
};

std::string Listed(const std::map<std::string, std::string>& offenders) {
  std::string s;
  for (const auto& [name, view] : offenders) s += "  " + name + " (in " + view + ")\n";
  return s;
}

TEST(DrawList, EveryTappableObjectIsDrawnNotJustABoxOrAnEmoji) {
  GameView v;
  const std::map<std::string, std::string> offenders = Offenders(v, kCloseUps);
  EXPECT_TRUE(offenders.empty()) << offenders.size() << " tappable objects drawn only as boxes or an emoji:\n"
                                 << Listed(offenders);
}

}  // namespace
}  // namespace kakera::window
