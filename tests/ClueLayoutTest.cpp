// SPDX-License-Identifier: GPL-3.0-or-later
// Clues and pickups are laid out on their own: played through the whole game, every clue, item
// and fragment that shows lies inside its tile and clear of every other tappable thing and clue
// of the view, as drawn.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "Harness.h"
#include "app/window/DrawList.h"

namespace kakera::window {
namespace {

// Canvas units as pixels: every rect below is in canvas units.
const Letterbox kCanvas = FitCanvas(kCanvasWidth, kCanvasHeight);
// Edges this close count as touching, not overlapping (rounding of emoji boxes).
constexpr float kSlack = 4;

// Overlaps that are meant: fnmatch on the shown thing and on what it lies over.
struct Allowed {
  const char* what;
  const char* over;
  const char* reason;
};
const std::vector<Allowed> kAllowed = {
    {"cutInAns[12][028]_*", "cutInAns[12][028]_Door01", "a friend lock's cover hides its lock, thought and all"},
    {"cutInAns[12][028]_*", "ans[12][028]Dial?", "a friend lock's cover hides its lock, thought and all"},
    {"mark29Gate", "cutInAns29_GateDoor01", "the gate's lock, emblem and all, is drawn over the gate"},
    {"mark??*", "cutInAns??*Way01", "a lock's emblem lies on the door that hides the way on"},
    {"clue04*", "cutInHint04Art?OFF", "each lit half of the painting covers its dark half"},
    {"cutInAns31_Friend05*", "cutInAns31_EfLight01", "the switched-on light falls on the friend it shows"},
};

bool Matches(const char* pattern, const std::string& name) { return fnmatch(pattern, name.c_str(), 0) == 0; }
const Allowed* AllowedFor(const std::string& what, const std::string& over) {
  for (const Allowed& a : kAllowed)
    if (Matches(a.what, what) && Matches(a.over, over)) return &a;
  return nullptr;
}

// The clue objects of the clue table.
std::set<std::string> ClueNames() {
  std::ifstream in(std::filesystem::path(KAKERA_SOURCE_DIR) / "tools/gamescene/tables/clues.tsv");
  std::set<std::string> names;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') names.insert(line.substr(0, line.find('\t')));
  return names;
}

bool IsSubject(const std::set<std::string>& clues, const std::string& name) {
  if (clues.count(name)) return true;
  if (name.starts_with("icon_") || name.starts_with("UI_") || name.starts_with("hintButton") ||
      name.starts_with("sign"))
    return false;                                                                // the bars and panels, not a view
  if (name.ends_with("_Panel") || name.ends_with("_CloseButton")) return false;  // a close-up's own
  return Matches("*Item0[0-9]*", name) || Matches("*Kakera[0-9][0-9]", name);
}

bool Under(const Scene& scene, int id, int root) {
  for (int a = id; a >= 0; a = scene.nodes[a].parent)
    if (a == root) return true;
  return false;
}

// The union of an object's own draw items; empty when it draws nothing.
std::map<int, Rect> DrawnRects(const DrawList& list) {
  std::map<int, Rect> out;
  for (const DrawItem& d : list.items) {
    if (d.id < 0 || d.rect.w <= 0 || d.rect.h <= 0) continue;
    auto [it, fresh] = out.emplace(d.id, d.rect);
    if (fresh) continue;
    Rect& r = it->second;
    const float x1 = std::max(r.x + r.w, d.rect.x + d.rect.w), y1 = std::max(r.y + r.h, d.rect.y + d.rect.h);
    r.x = std::min(r.x, d.rect.x);
    r.y = std::min(r.y, d.rect.y);
    r.w = x1 - r.x;
    r.h = y1 - r.y;
  }
  return out;
}

bool Inside(const Rect& a, const Rect& box) {
  return a.x >= box.x - kSlack && a.y >= box.y - kSlack && a.x + a.w <= box.x + box.w + kSlack &&
         a.y + a.h <= box.y + box.h + kSlack;
}
bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

std::string Str(const Rect& r) {
  std::ostringstream s;
  s << r.x << "," << r.y << " " << r.w << "x" << r.h;
  return s.str();
}

// The view on screen: the top open close-up (or the button box open in it: the keypad over the
// desk hides the rest while it is open), else the location in the room view.
int CurrentView(const Scene& scene, const std::vector<int>& closeUps) {
  for (auto it = closeUps.rbegin(); it != closeUps.rend(); ++it)
    if (scene.Visible(*it)) return *it;
  const int panel = scene.Find("panelRooms");
  for (int area : scene.nodes[panel].children) {
    if (!scene.nodes[area].def->name.starts_with("area_")) continue;
    const Rect r = scene.WorldRect(area);
    if (r.x <= kCanvasWidth / 2 && r.x + r.w > kCanvasWidth / 2 && r.y <= 880 && r.y + r.h > 880) return area;
  }
  return -1;
}

// Offences of the view as it is drawn now, by "what: why" (the first view they showed in).
void Check(const Scene& scene, int view, const std::set<std::string>& clues, std::map<std::string, std::string>& out) {
  const DrawList list = BuildDrawList(scene, kCanvas);
  const std::map<int, Rect> drawn = DrawnRects(list);
  std::vector<int> subjects, others;
  for (const auto& [id, rect] : drawn)
    if (Under(scene, id, view) && IsSubject(clues, scene.nodes[id].name())) subjects.push_back(id);
  for (int id : TappableObjects(scene))
    if (Under(scene, id, view) && drawn.count(id)) others.push_back(id);
  others.insert(others.end(), subjects.begin(), subjects.end());
  // Pictures of the view too (art, emoji, text): a clue pasted over another drawing hides it. The
  // backdrop of the view (a drawing over most of it) is what everything lies on.
  const Rect whole = ToPixels(kCanvas, scene.WorldRect(view));
  std::set<int> pictures;
  for (const DrawItem& d : list.items)
    if (d.id >= 0 && d.id != view && (d.kind == DrawKind::Art || d.kind == DrawKind::Emoji || d.kind == DrawKind::Text))
      pictures.insert(d.id);
  for (int id : pictures) {
    const Rect& r = drawn.at(id);
    if (Under(scene, id, view) && r.w * r.h < 0.8f * whole.w * whole.h) others.push_back(id);
  }
  const std::string where = scene.nodes[view].name();
  for (int s : subjects) {
    const std::string name = scene.nodes[s].name();
    const Rect r = drawn.at(s);
    const int parent = scene.nodes[s].parent;
    const Rect tile = ToPixels(kCanvas, scene.WorldRect(parent));
    if (!Inside(r, tile))
      out.emplace(name + " leaves its tile " + scene.nodes[parent].name(), where + ": " + Str(r) + " in " + Str(tile));
    for (int o : others) {
      if (o == s || Under(scene, o, s) || Under(scene, s, o)) continue;
      const std::string other = scene.nodes[o].name();
      if (!Overlap(r, drawn.at(o)) || AllowedFor(name, other)) continue;
      // A pair of shown things is one offence, named once.
      if (IsSubject(clues, other) && other < name && out.count(other + " overlaps " + name)) continue;
      out.emplace(name + " overlaps " + other, where + ": " + Str(r) + " and " + Str(drawn.at(o)));
    }
  }
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every view of one whole game, at rest after each line of its script, checked into `offences`.
void Tour(const std::string& file, const std::set<std::string>& clues, std::map<std::string, std::string>& offences,
          std::set<std::string>& seen) {
  testing::Harness h(testing::Setup::Player());
  std::vector<ScriptLine> lines;
  std::string error;
  const auto script = std::filesystem::path(KAKERA_SOURCE_DIR) / "tests/scripts" / file;
  ASSERT_TRUE(ParseScript(ReadAll(script), script.string(), lines, error)) << error;
  std::vector<int> closeUps;
  ScriptRunner runner(*h.engine, true);
  runner.AfterEachLine([&](const std::string&) {
    if (!h.InGame() || h.engine->HasPendingWork()) return;  // at rest only: no tween half way
    const Scene& scene = h.scene();
    closeUps.clear();
    for (const char* root : {
#define GM_CLOSEUP(root) #root,
#define GM_BOX(box, root) #box,
#include "game/CloseUps.def"
#undef GM_CLOSEUP
#undef GM_BOX
         })
      closeUps.push_back(scene.Find(root));
    const int view = CurrentView(scene, closeUps);
    if (view < 0) return;
    for (int id = 0; id < static_cast<int>(scene.nodes.size()); ++id)
      if (scene.Visible(id) && Under(scene, id, view) && IsSubject(clues, scene.nodes[id].name()))
        seen.insert(scene.nodes[id].name());
    Check(scene, view, clues, offences);
  });
  ScriptResult r = runner.Run(lines, script.string());
  ASSERT_EQ(r.status, ScriptResult::Done) << r.message;
}

TEST(ClueLayout, EveryShownClueAndPickupKeepsToItsTileAndClearOfTheOthers) {
  const std::set<std::string> clues = ClueNames();
  ASSERT_GT(clues.size(), 40u) << "the clue table was not read";
  std::map<std::string, std::string> offences;
  std::set<std::string> seen;  // subjects checked at rest at least once
  // Both whole games: the short way leaves things in states the long one passes by.
  for (const char* file : {"perfect_ending.script", "normal_ending.script"}) {
    SCOPED_TRACE(file);
    Tour(file, clues, offences, seen);
  }

  // The tour reaches every clue: one it never shows would be checked nowhere.
  for (const std::string& c : clues) EXPECT_TRUE(seen.count(c)) << c << " never showed at rest";
  EXPECT_EQ(
      std::count_if(seen.begin(), seen.end(), [](const std::string& n) { return Matches("*Kakera[0-9][0-9]", n); }), 20)
      << "fragments checked";
  std::string listed;
  for (const auto& [what, where] : offences) listed += "  " + what + " (" + where + ")\n";
  EXPECT_TRUE(offences.empty()) << offences.size() << " offenders:\n" << listed;
}

}  // namespace
}  // namespace kakera::window
