// SPDX-License-Identifier: GPL-3.0-or-later
// The puzzle content: the dial pictures open every lock with the combination its clue gives,
// and every hint shows a sentence.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "Harness.h"
#include "ads/AdMobReward.h"
#include "services/ConsentService.h"
#include "services/Localization.h"

using namespace kakera::testing;

namespace {

struct DialRow {
  std::string lock;
  std::vector<std::string> answer;  // pictures, dial 1 first
};

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The answer column of tools/gamescene/dials.tsv: the combination as the clues read.
std::vector<DialRow> ReadDials() {
  std::ifstream f(std::filesystem::path(KAKERA_SOURCE_DIR) / "tools" / "gamescene" / "dials.tsv");
  std::vector<DialRow> rows;
  for (std::string line; std::getline(f, line);) {
    if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    auto a = line.find('\t'), b = line.find('\t', a + 1);
    rows.push_back({line.substr(0, a), Words(line.substr(b + 1))});
  }
  return rows;
}

struct Lock {
  std::string nn;
  int values;
  std::vector<std::string> kakera::GameManager::*pictures;
  std::vector<kakera::SceneObject> kakera::GameManager::*images;
};

const std::vector<Lock>& Locks() {
  static const std::vector<Lock> locks = {
#define GM_DIAL(nn, images, pictures, slots, handlers, values) \
  {#nn, values, &kakera::GameManager::Ans##nn##buttonPicture, &kakera::GameManager::Ans##nn##button_0},
#include "game/DialLocks.def"
  };
  return locks;
}

// Every value has its own picture, drawn whole by the window (it cuts names at '/', '_', '-', '.').
TEST(Content, EveryDialValueHasADistinctShortPicture) {
  Harness h;
  for (const Lock& l : Locks()) {
    SCOPED_TRACE("lock " + l.nn);
    const auto& pictures = h.gm().*l.pictures;
    ASSERT_EQ(pictures.size(), static_cast<std::size_t>(l.values));
    EXPECT_EQ(std::set<std::string>(pictures.begin(), pictures.end()).size(), pictures.size()) << "repeated picture";
    for (const auto& p : pictures) {
      EXPECT_FALSE(p.empty());
      EXPECT_LE(p.size(), 12u) << p;
      EXPECT_EQ(p.find_first_of("/_-."), std::string::npos) << p;
    }
  }
}

// Turning each dial until it shows the clue's picture opens the lock: the answers of the
// content are the game's combinations, and every picture they need is on the dials.
TEST(Content, TheCluesCombinationOpensEveryLock) {
  Harness h;
  h.Settle();
  const auto rows = ReadDials();
  ASSERT_EQ(rows.size(), Locks().size());
  const auto& scene = h.engine->scene();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Lock& l = Locks()[i];
    const DialRow& row = rows[i];
    SCOPED_TRACE("lock " + l.nn);
    ASSERT_EQ(row.lock, l.nn);
    const auto& images = h.gm().*l.images;
    ASSERT_LE(row.answer.size(), images.size());
    const std::string lock = std::to_string(std::stoi(l.nn));
    for (std::size_t d = 0; d < row.answer.size(); ++d) {
      for (int k = 0; k < l.values && scene.nodes[images[d].id].picture != row.answer[d]; ++k)
        h.Call("PushButton_Ans" + lock + "_" + std::to_string(d + 1));
      ASSERT_EQ(scene.nodes[images[d].id].picture, row.answer[d]) << "dial " << d + 1 << " never shows it";
    }
    h.Wait(2.0);
    const std::regex indicator("ans" + l.nn + "[LRY]?Correct");
    int indicators = 0;
    for (const auto& n : scene.nodes)
      if (std::regex_match(n.name(), indicator)) {
        ++indicators;
        EXPECT_TRUE(n.activeSelf) << n.name();
      }
    EXPECT_GT(indicators, 0);
  }
}

// A close-up shows the dials its answer reads, dial 1 first, and no more: the rest keep their
// handlers at no size, so no player sees them or guesses they matter.
TEST(Content, EveryLockShowsAsManyDialsAsItsAnswerReads) {
  Harness h;
  const auto rows = ReadDials();
  ASSERT_EQ(rows.size(), Locks().size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Lock& l = Locks()[i];
    SCOPED_TRACE("lock " + l.nn);
    const auto& images = h.gm().*l.images;
    for (std::size_t d = 0; d < images.size(); ++d) {
      const kakera::Rect r = h.engine->scene().WorldRect(images[d].id);
      const bool drawn = r.w > 0 && r.h > 0;
      EXPECT_EQ(drawn, d < rows[i].answer.size()) << "dial " << d + 1 << " of " << images.size();
    }
  }
}

// A clue far from its lock shares an emblem with it (markNN... on the locked thing): the same
// picture must stand on a clue or another mark of lock NN, or the two no longer point at each other.
TEST(Content, EveryLockEmblemStandsOnAClueOfThatLock) {
  Harness h;
  const kakera::Scene& scene = h.engine->scene();
  const std::regex mark("mark(\\d\\d)\\w+");
  int marks = 0;
  for (const kakera::Node& n : scene.nodes) {
    std::smatch m;
    const std::string name(n.name());
    if (!std::regex_match(name, m, mark)) continue;
    ++marks;
    const std::string& emblem = n.def->look.emoji;
    ASSERT_FALSE(emblem.empty()) << name << " draws no emblem";
    bool shared = false;
    for (const kakera::Node& o : scene.nodes) {
      const std::string other(o.name());
      const bool ofLock = other.rfind("clue" + m[1].str(), 0) == 0 || other.rfind("mark" + m[1].str(), 0) == 0;
      shared = shared || (ofLock && other != name && o.def->look.emoji.find(emblem) != std::string::npos);
    }
    EXPECT_TRUE(shared) << name << "'s " << emblem << " stands on no clue of lock " << m[1];
  }
  EXPECT_GT(marks, 0) << "no emblems: the check found nothing to check";
}

kakera::AdMobReward& Ads(Harness& h) { return h.Get<kakera::AdMobReward>(); }

// Every hint request ends on a picture that carries a sentence of its own with an emoji.
TEST(Content, EveryHintShowsItsOwnSentence) {
  Harness h;
  h.Settle();
  auto& g = h.gm();
  std::vector<std::pair<std::string, kakera::SceneObject>> requests;
  for (int k = 1; k <= 31; ++k) requests.push_back({"PushButton_Hint" + Two(k), g.Hint.at(k - 1)});
  requests.push_back({"PushButton_HintChara02", g.hint_Chara02});
  requests.push_back({"PushButton_HintChara03", g.hint_Chara03});
  requests.push_back({"PushButton_HintChara04", g.hint_Chara04});
  requests.push_back({"PushButton_HintUse01", g.hint_Use01});
  requests.push_back({"PushButton_HintUse09", g.hint_Use09});
  for (int k = 1; k <= 20; ++k) requests.push_back({"PushButton_HintKakera" + Two(k), g.hint_Kakera.at(k - 1)});

  const auto& scene = h.engine->scene();
  std::set<std::string> sentences;
  for (const auto& [handler, picture] : requests) {
    SCOPED_TRACE(handler);
    h.Call(handler);
    Ads(h).rewardHint = true;
    h.Wait(0.05);
    ASSERT_TRUE(scene.Visible(picture.id));
    std::string sentence;
    for (int i = 0; i < static_cast<int>(scene.nodes.size()); ++i) {
      const auto& n = scene.nodes[i];
      if (i != picture.id && scene.IsWithin(i, picture.id) && scene.Visible(i) && !n.def->look.emoji.empty() &&
          !n.label.empty())
        sentence = n.label;
    }
    EXPECT_FALSE(sentence.empty()) << "no emoji with a sentence on " << scene.nodes[picture.id].name();
    EXPECT_TRUE(sentences.insert(sentence).second) << "same sentence as another hint: " << sentence;
    h.Call("PushButtonClear");
    h.Wait(0.7);
  }
}

// A clue or hint sentence left in English in another language reads as a missing translation.
TEST(Content, CluesAndHintsAreTranslated) {
  Harness h;
  auto& loc = kakera::Localization::Of(*h.engine);
  if (!loc.initialized()) loc.Initialize();
  const auto& languages = loc.Languages();
  ASSERT_EQ(languages.size(), 7u);
  const kakera::LocaleLanguage* english = nullptr;
  for (const auto& l : languages)
    if (l.code == "en") english = &l;
  ASSERT_TRUE(english);
  int terms = 0;
  for (const auto& [term, text] : english->terms) {
    if (term.rfind("clue.", 0) != 0 && term.rfind("hint.", 0) != 0) continue;
    ++terms;
    for (const auto& l : languages) {
      if (&l == english) continue;
      EXPECT_NE(l.terms.at(term), text) << term << " in " << l.name;
    }
  }
  EXPECT_GT(terms, 0);
}

// ---- Esc: which button closes which view ----

std::string CallText(const kakera::CallDef& c) { return c.comp + "." + c.handler; }

// The handlers of the game's own close tables (the upper layer, the close-ups, the button boxes,
// the restart and language pages, the climb's cancel): a button that calls one is a close button.
const std::set<std::string> kGameClosers = {"GameManager.PushButtonClear",
                                            "GameManager.PushButton_CutInClear",
                                            "GameManager.PushButton_CutInBoxClear",
                                            "GameManager.PushButton_RestartClear",
                                            "GameManager.PushButton_Close_LanguageCI",
                                            "GameManager.PushButton_FinalAns_Back01"};

// Every button that closes a view says which, and a button is marked only for what it closes:
// pressed with its view on screen, the view goes. Props named for closing (the closets of room 1,
// the rack doors, the garden's climb check) are not marked.
TEST(EscMarks, EveryCloseButtonNamesItsViewAndPressingItClosesThatView) {
  Harness h;
  h.Settle();
  const auto& scene = h.engine->scene();
  std::set<std::string> closers;  // what the marked buttons call
  std::vector<int> marked;
  for (std::size_t id = 0; id < scene.nodes.size(); ++id)
    if (scene.nodes[id].def->look.closes >= 0) {
      marked.push_back(static_cast<int>(id));
      for (const auto& c : scene.nodes[id].def->calls) closers.insert(CallText(c));
    }
  for (const std::string& c : kGameClosers) EXPECT_TRUE(closers.count(c)) << "no button marked for " << c;
  for (const auto& n : scene.nodes) {
    if (n.def->calls.empty()) continue;
    bool closes = false;
    for (const auto& c : n.def->calls) closes |= kGameClosers.count(CallText(c)) > 0;
    if (closes) {
      EXPECT_GE(n.def->look.closes, 0) << n.name() << " closes a view but carries no mark";
    }
  }
  for (const char* prop : {"room01ClosetL01", "room01ClosetR01", "cutInEvent05_LOpen01", "cutInHint11WindowLOpne",
                           "room08Bed1Open01", "room09Plant04"})
    EXPECT_LT(scene.nodes[scene.Find(prop)].def->look.closes, 0) << prop;

  for (int id : marked) {
    const auto& button = scene.nodes[id];
    const int view = button.def->look.closes;
    const std::string viewName = scene.nodes[view].name();
    if (viewName == "AdScreen01") continue;  // the ad service drives it
    bool inside = false;
    for (int a = id; a >= 0; a = scene.nodes[a].parent) inside |= a == view;
    EXPECT_TRUE(inside) << button.name() << " lies outside " << viewName;
    for (int a = id; a >= 0; a = scene.nodes[a].parent) h.SetShown(kakera::SceneObject{a}, true);
    h.engine->Press(id);
    h.Wait(1.2);  // the tutorial's skip lets the introduction go after a second
    EXPECT_FALSE(h.ActiveSelf(viewName)) << button.name() << " leaves " << viewName << " open";
  }
}

TEST(EscMarks, TheMenuGearIsTheOneEscMenuButtonAndOpensTheMenu) {
  for (const char* name : {"GameScene", "TitleScene", "EndScene", "PerfectEndScene"}) {
    Harness h(name);
    std::vector<std::string> gears;
    for (const auto& n : h.engine->scene().nodes)
      if (n.def->look.escMenu) gears.push_back(n.name());
    if (std::string(name) != "GameScene") {
      EXPECT_TRUE(gears.empty()) << name << " has no menu";
      continue;
    }
    ASSERT_EQ(gears, std::vector<std::string>{"upperMenuButton01"});
    h.Settle();
    h.engine->Press(h.engine->scene().Find("upperMenuButton01"));
    EXPECT_TRUE(h.ActiveSelf("SettingBG_Black"));
  }
}

// On the privacy form Esc closes it without an answer; the ad screens close with their own button.
TEST(EscMarks, TheHandWrittenScenesMarkTheConsentFormAndTheAdScreen) {
  const struct {
    const char* scene;
    const char* button;
    const char* view;
  } cases[] = {{"TitleScene", "ConsentDismiss01", "ConsentForm01"},
               {"TitleScene", "AdClose01", "AdScreen01"},
               {"EndScene", "AdClose01", "AdScreen01"},
               {"PerfectEndScene", "AdClose01", "AdScreen01"},
               {"GameScene", "AdClose01", "AdScreen01"}};
  for (const auto& c : cases) {
    Harness h(c.scene);
    const auto& scene = h.engine->scene();
    int closes = scene.nodes[scene.Find(c.button)].def->look.closes;
    ASSERT_GE(closes, 0) << c.scene << " " << c.button;
    EXPECT_EQ(scene.nodes[closes].name(), c.view) << c.scene;
  }
  // The form opened from the title goes with its dismiss.
  Harness title("TitleScene");
  title.Wait(8.1);
  title.engine->Press(title.engine->scene().Find("TitlePrivacyButton01"));
  title.Wait(1);
  ASSERT_TRUE(title.Shown("ConsentForm01"));
  const kakera::ConsentService& consent = kakera::ConsentService::Of(*title.engine);
  const kakera::ConsentStatus before = consent.status();
  title.engine->Press(title.engine->scene().Find("ConsentDismiss01"));
  title.Wait(0.5);
  EXPECT_FALSE(title.Shown("ConsentForm01"));
  EXPECT_EQ(consent.status(), before) << "a dismiss is no answer";
  EXPECT_FALSE(std::filesystem::exists(consent.AnswersPath())) << "nothing kept";
}

// The house map and the close-up list are written once, in HouseMap.def and CloseUps.def: the
// game reads them, and the generator builds the scene from them. Here the two sides meet.
const std::vector<std::string> kPlaceIds = {
#define GM_ROOM(nn, x, y, ...) "Room" #nn,
#define GM_LANDING(id, x, y, ...) #id,
#define GM_ROOF(id, x, y, arrival) #id,
#define GM_MOVE(...)
#define GM_EXIT(...)
#include "game/HouseMap.def"
};

struct MapMove {
  const char *from, *to, *button, *handler, *trigger;
};
const MapMove kMapMoves[] = {
#define GM_ROOM(...)
#define GM_LANDING(...)
#define GM_ROOF(...)
#define GM_MOVE(from, to, button, dir, gated, handler, followUp, closeup, trigger, sound, before, during, after) \
  {#from, #to, #button, #handler, #trigger},
#define GM_EXIT(...)
#include "game/HouseMap.def"
};

int RoomNoOf(const std::string& id) {
  auto it = std::find(kPlaceIds.begin(), kPlaceIds.end(), id);
  return it == kPlaceIds.end() ? -1 : static_cast<int>(it - kPlaceIds.begin()) + 1;
}

// Each move's button lies in its location's group and calls its handler; the move ends in its
// destination with the panel where the scene's tween for it ends (the game counts y upwards,
// the scene downwards).
TEST(HouseMap, TheSceneAndTheGameAgreeOnEveryMove) {
  ASSERT_EQ(kPlaceIds.size(), 20u);
  Harness h;
  h.Settle();
  const auto& scene = h.engine->scene();
  const auto& panel = *scene.nodes[scene.Find("panelRooms")].def;
  const std::regex moved(R"("op":"MovePanel","x":(-?[0-9.]+),"y":(-?[0-9.]+))");
  for (const MapMove& m : kMapMoves) {
    SCOPED_TRACE(m.handler);
    const int button = scene.Find(m.button);
    ASSERT_GE(button, 0) << m.button << " is not in the scene";
    EXPECT_EQ(scene.nodes[scene.nodes[button].parent].name(), std::string("moveButton") + m.from);
    ASSERT_EQ(scene.nodes[button].def->calls.size(), 1u);
    EXPECT_EQ(CallText(scene.nodes[button].def->calls[0]), std::string("GameManager.") + m.handler);

    h.gm().RoomNo = RoomNoOf(m.from);
    h.Take();
    h.Call(m.handler);
    h.Wait(0.3);
    EXPECT_EQ(h.gm().RoomNo, RoomNoOf(m.to));
    std::smatch at;
    const std::string trace = h.out.str();
    ASSERT_TRUE(std::regex_search(trace, at, moved)) << "no MovePanel";
    ASSERT_TRUE(panel.triggers.count(m.trigger)) << "the panel has no tween " << m.trigger;
    const auto& to = panel.triggers.at(m.trigger).to;
    ASSERT_TRUE(to.has_value());
    EXPECT_EQ(to->first, std::stof(at[1])) << m.trigger;
    EXPECT_EQ(to->second, -std::stof(at[2])) << m.trigger;
  }
}

// The scene's close-ups are the list the close button hides, in its order, with each button box
// in its close-up.
TEST(CloseUps, TheSceneHasExactlyTheListedCloseUps) {
  const std::vector<std::string> roots = {
#define GM_CLOSEUP(root) #root,
#define GM_BOX(box, root)
#include "game/CloseUps.def"
  };
  const std::vector<std::pair<std::string, std::string>> boxes = {
#define GM_CLOSEUP(root)
#define GM_BOX(box, root) {#box, #root},
#include "game/CloseUps.def"
  };
  Harness h;
  const auto& scene = h.engine->scene();
  const int layer = scene.Find("cutInLayer");
  std::vector<std::string> inLayer;
  for (const auto& n : scene.nodes)
    if (n.parent == layer) inLayer.push_back(n.name());
  EXPECT_EQ(inLayer, roots);
  for (const auto& [box, root] : boxes) {
    const int b = scene.Find(box);
    ASSERT_GE(b, 0) << box;
    EXPECT_EQ(scene.nodes[scene.nodes[b].parent].name(), root) << box;
  }
}

}  // namespace
