// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Harness.h"

using kakera::testing::Harness;
using Lines = std::vector<std::string>;

namespace {

TEST(GameStart, AFreshGameHasOnlyRoomOneOpen) {
  Harness h;
  auto& g = h.gm();
  EXPECT_EQ(g.RoomNo, 1);
  EXPECT_EQ(g.KScore, 0);
  int set = 0;
#define GM_FLAG(name, saved) set += g.name ? 1 : 0;
#include "game/GameFlags.def"
  EXPECT_EQ(set, 1);
  EXPECT_TRUE(g.Flog_Room01);
#define GM_DIAL(nn, images, pictures, slots, handlers, values) \
  EXPECT_EQ(g.Ans##nn##buttonNO, std::vector<int>(slots, 0));
#include "game/DialLocks.def"
  EXPECT_EQ(h.engine->scene().nodes[g.KakeraValue.id].label, "0");
  EXPECT_TRUE(h.Shown("whiteIn01"));
  h.Take();
  h.Wait(1.6);
  auto lines = h.Take({"Invoke", "SetShown"});
  // Items 01..08 rebuilt at 0.1 s, empty; 09 untouched; the cover lifted at 1.5 s with the
  // tutorial still to come, so the room-1 buttons stay hidden.
  EXPECT_EQ(lines.front(), "0.100 Invoke GameManager.ItemReturn01");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0.100 SetShown icon_Item01_0 true"), 1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "0.100 SetShown icon_Item08_1 false"), 1);
  EXPECT_EQ(
      std::count_if(lines.begin(), lines.end(), [](auto& l) { return l.find("icon_Item09") != std::string::npos; }), 0);
  EXPECT_EQ(lines.back(), "1.500 SetShown whiteIn01 false");
  EXPECT_FALSE(h.Shown("moveButtonRoom01"));
}

// "obj":"name" as the trace writes it.
std::string Quote(std::string_view name) {
  std::string s = R"("obj":")";
  s.append(name);
  s += '"';
  return s;
}

// From the fresh state, walk to a location by its follow-ups only.
void Walk(Harness& h, const std::vector<std::string>& handlers) {
  for (const auto& hd : handlers) {
    h.Call(hd);
    h.Wait(0.35);
  }
}

TEST(Navigation, RoomOneToTwoAndBack) {
  Harness h;
  h.Wait(1.6);
  h.Take();
  h.Call("PushButton_Room01Right");
  EXPECT_EQ(h.Take(), (Lines{"1.600 Call GameManager.PushButton_Room01Right", "1.600 SetShown cutInAns01_01 false",
                             "1.600 SetShown moveButtonRoom01 false", "1.600 Schedule GameManager.DelayRoom01R 0.3",
                             "1.600 FireTrigger panelRooms from1to2", "1.600 FireTrigger room02Wall01 WallOFF",
                             "1.600 PlaySe SE_UI[1] ui_open"}));
  EXPECT_EQ(h.gm().RoomNo, 1) << "the location changes only in the follow-up";
  h.Wait(0.3);
  EXPECT_EQ(
      h.Take({"MovePanel", "SetShown"}),
      (Lines{"1.900 MovePanel -1000 0", "1.900 SetShown moveButtonRoom02 true", "1.900 SetShown bg_OutSideR02 true",
             "1.900 SetShown bg_OutSideR01 false", "1.900 SetShown room01Wall01 true",
             "1.900 SetShown room02Wall01 false", "1.900 SetShown room06Wall01 true"}));
  EXPECT_EQ(h.gm().RoomNo, 2);
  Walk(h, {"PushButton_Room02Left"});
  EXPECT_EQ(h.gm().RoomNo, 1);
  EXPECT_FALSE(h.ActiveSelf("room01Wall01"));
  EXPECT_TRUE(h.ActiveSelf("room02Wall01"));
  EXPECT_FALSE(h.ActiveSelf("bg_OutSideR02"));
  EXPECT_TRUE(h.Shown("moveButtonRoom01"));
}

// Back in room 1 from each neighbour, the neighbour's wall stands again and room 1's is gone.
TEST(Navigation, BackInRoomOneEveryNeighboursWallIsShown) {
  const char* const trips[][3] = {{"PushButton_Room01Right", "PushButton_Room02Left", "room02Wall01"},
                                  {"PushButton_Room01Left", "PushButton_Room03Right", "room03Wall01"},
                                  {"PushButton_Room01Down", "PushButton_Room04Up", "room04Wall01"},
                                  {"PushButton_Room01Up", "PushButton_Room05Down", "room05Wall01"}};
  Harness h;
  h.Settle();
  for (const auto& [there, back, wall] : trips) {
    SCOPED_TRACE(wall);
    Walk(h, {there});
    EXPECT_FALSE(h.ActiveSelf(wall));
    Walk(h, {back});
    ASSERT_EQ(h.gm().RoomNo, 1);
    EXPECT_TRUE(h.ActiveSelf(wall));
    EXPECT_FALSE(h.ActiveSelf("room01Wall01"));
  }
}

// The location being left stays in reach for the 0.3 s of a move. A landing's lock close-up
// opened there holds an arrow for the way on; neither that close-up nor its arrow may outlast
// the move, or the arrow steps from the wrong place and two move-button groups show.
TEST(Navigation, ALandingLockOpenedDuringAMoveDoesNotOutlastIt) {
  struct Race {
    const char* solve;  // the lock's consequence: opens the way on and shows the close-up's arrow
    const char* leave;  // the way back, the move during which the close-up is opened
    int from, to;
    const char* board;  // opens the close-up
    const char* closeUp;
    const char* arrow;
  } races[] = {
      {"DelayAns24Correct", "PushButton_OutSidR02D", 14, 13, "outSideR02_Ans24Button01", "cutInAns24_01",
       "cutInAns24_MoveUpButton01"},
      {"DelayAns25Correct", "PushButton_OutSidL02U", 17, 16, "outSideL02_Ans25Button01", "cutInAns25_01",
       "cutInAns25_MoveDownButton01"},
  };
  auto groupsShown = [](Harness& h) {
    std::vector<std::string> shown;
    for (int n = 1; n <= 12; ++n)
      if (h.Shown("moveButtonRoom" + kakera::testing::Two(n)))
        shown.push_back("moveButtonRoom" + kakera::testing::Two(n));
    for (const char* side : {"R", "L"})
      for (int n = 1; n <= 3; ++n)
        if (std::string g = std::string("moveButtonOutSide") + side + kakera::testing::Two(n); h.Shown(g))
          shown.push_back(g);
    return shown;
  };
  for (const Race& r : races) {
    // The arrow tapped after the move (the close-up would still be open) and during it.
    for (double arrowAt : {0.5, 0.2}) {
      SCOPED_TRACE(std::string(r.board) + ", arrow at " + std::to_string(arrowAt));
      Harness h;
      h.Settle();
      h.SetShown(h.gm().tutorial01, false);  // as after the introduction
      h.gm().RoomNo = r.from;
      h.gm().DisplayRoom();
      h.Call(r.solve);
      h.Wait(2);
      h.Call(r.leave);
      h.Wait(0.15);
      ASSERT_EQ(h.Tap(r.board), r.board) << "the old location is in reach during the move";
      ASSERT_TRUE(h.Shown(r.closeUp));
      h.Wait(arrowAt - 0.15);
      if (h.Shown(r.arrow)) h.Tap(r.arrow);
      h.Wait(2);
      EXPECT_EQ(h.gm().RoomNo, r.to);
      EXPECT_FALSE(h.Shown(r.closeUp));
      const auto destination = groupsShown(h);
      EXPECT_EQ(destination.size(), 1u) << ::testing::PrintToString(destination);
    }
  }
}

// Every move: its destination, panel position, sound and the one close-up it closes.
TEST(Navigation, EveryMoveLandsWhereTheMapSays) {
  struct Move {
    const char* handler;
    int from, to;
    int x, y;
    bool sound;
    const char* closes;
    const char* wall;  // the wall whose animator gets "WallOFF", or ""
  } moves[] = {
      {"PushButton_Room01Right", 1, 2, -1000, 0, true, "cutInAns01_01", "room02Wall01"},
      {"PushButton_Room01Left", 1, 3, 1000, 0, true, "cutInAns02_01", "room03Wall01"},
      {"PushButton_Room01Down", 1, 4, 0, 1000, true, "cutInAns05_01", "room04Wall01"},
      {"PushButton_Room01Up", 1, 5, 0, -1000, true, "cutInUse01_01", "room05Wall01"},
      {"PushButton_Room02Left", 2, 1, 0, 0, true, "", "room01Wall01"},
      {"PushButton_Room02Down", 2, 6, -1000, 1000, true, "cutInAns08_01", "room06Wall01"},
      {"PushButton_Room03Right", 3, 1, 0, 0, true, "", "room01Wall01"},
      {"PushButton_Room03Up", 3, 7, 1000, -1000, true, "cutInAns10_01", "room07Wall01"},
      {"PushButton_Room04Up", 4, 1, 0, 0, true, "", "room01Wall01"},
      {"PushButton_Room04Lift", 4, 8, 1000, 1000, true, "cutInAns14_01", "room08Wall01"},
      {"PushButton_Room05Down", 5, 1, 0, 0, true, "", "room01Wall01"},
      {"PushButton_Room05Right", 5, 9, -1000, -1000, false, "cutInAns17_01", "room09Wall01"},
      {"PushButton_Room06Up", 6, 2, -1000, 0, true, "", "room02Wall01"},
      {"PushButton_Room06Right", 6, 13, -2000, 1000, true, "cutInAns18_01", ""},
      {"PushButton_Room07Down", 7, 3, 1000, 0, true, "", "room03Wall01"},
      {"PushButton_Room07Left", 7, 16, 2000, -1000, true, "cutInAns20_01", ""},
      {"PushButton_Room08Right", 8, 4, 0, 1000, true, "", "room04Wall01"},
      {"PushButton_Room08Down", 8, 10, 1000, 2000, true, "cutInAns22_01", "room10Wall01"},
      {"PushButton_Room09Left", 9, 5, 0, -1000, true, "", "room05Wall01"},
      {"PushButton_Room10Up", 10, 8, 1000, 1000, true, "", "room08Wall01"},
      {"PushButton_Room10Right", 10, 11, 0, 2000, false, "cutInAns27_01", "room11Wall01"},
      {"PushButton_Room11Left", 11, 10, 1000, 2000, true, "", "room10Wall01"},
      {"PushButton_Room11Right", 11, 12, -1000, 2000, true, "cutInAns29_01", "room12Wall01"},
      {"PushButton_Room12Left", 12, 11, 0, 2000, true, "", "room11Wall01"},
      {"PushButton_OutSidR01L", 13, 6, -1000, 1000, true, "", "room06Wall01"},
      {"PushButton_OutSidR01U", 13, 14, -2000, 0, true, "", ""},
      {"PushButton_OutSidR02D", 14, 13, -2000, 1000, true, "", ""},
      {"PushButton_OutSidR02U", 14, 15, -2000, -1000, true, "cutInAns24_01", ""},
      {"PushButton_OutSidR03D", 15, 14, -2000, 0, true, "", ""},
      {"PushButton_OutSidL01R", 16, 7, 1000, -1000, true, "", "room07Wall01"},
      {"PushButton_OutSidL01D", 16, 17, 2000, 0, true, "", ""},
      {"PushButton_OutSidL02U", 17, 16, 2000, -1000, true, "", ""},
      {"PushButton_OutSidL02D", 17, 18, 2000, 1000, true, "cutInAns25_01", ""},
      {"PushButton_OutSidL03U", 18, 17, 2000, 0, true, "", ""},
  };
  Harness h;
  h.Wait(1.6);
  for (const auto& m : moves) {
    SCOPED_TRACE(m.handler);
    h.gm().RoomNo = m.from;
    h.Take();
    h.Call(m.handler);
    auto press = h.out.str();
    h.Wait(0.3);
    auto after = h.out.str().substr(press.size());
    h.Take();
    EXPECT_EQ(h.gm().RoomNo, m.to);
    char panel[64];
    std::snprintf(panel, sizeof panel, R"("op":"MovePanel","x":%d,"y":%d})", m.x, m.y);
    EXPECT_NE(after.find(panel), std::string::npos) << after;
    EXPECT_EQ(press.find("\"PlaySe\"") != std::string::npos, m.sound);
    // A move hides exactly one close-up, the one that opened its way.
    std::size_t hidden = 0;
    for (std::size_t p = press.find("\"obj\":\"cutIn"); p != std::string::npos;
         p = press.find("\"obj\":\"cutIn", p + 1))
      ++hidden;
    EXPECT_EQ(hidden, *m.closes ? 1u : 0u);
    if (*m.closes) {
      EXPECT_NE(press.find(Quote(m.closes) + R"(,"shown":false)"), std::string::npos);
    }
    bool wallFired = press.find("\"trigger\":\"WallOFF\"") != std::string::npos;
    EXPECT_EQ(wallFired, *m.wall != 0);
    if (*m.wall) {
      EXPECT_NE(press.find(Quote(m.wall) + R"(,"trigger":"WallOFF")"), std::string::npos);
    }
  }
}

// The move buttons draw above their location, so a prop under one could never be tapped once
// the way it guards is open (the room-9 plant under the way back did exactly that).
TEST(Navigation, NoButtonOfALocationLiesUnderItsMoveButtons) {
  Harness h;
  const auto& scene = h.engine->scene();
  std::vector<int> moves;
  for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
    const std::string& n = scene.nodes[i].name();
    if ((n.rfind("moveButton", 0) == 0 || n.rfind("moveBack", 0) == 0) && !scene.nodes[i].def->calls.empty())
      moves.push_back(static_cast<int>(i));
  }
  ASSERT_EQ(moves.size(), 35u);  // 34 moves and the climb
  int checked = 0;
  for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
    const auto& node = scene.nodes[i];
    if (node.def->calls.empty() || std::find(moves.begin(), moves.end(), static_cast<int>(i)) != moves.end()) continue;
    auto r = scene.WorldRect(static_cast<int>(i));
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    for (int m : moves) {
      const int area = scene.nodes[scene.nodes[m].parent].parent;  // button -> group -> location
      if (!scene.IsWithin(static_cast<int>(i), area)) continue;
      ++checked;
      auto mr = scene.WorldRect(m);
      EXPECT_FALSE(cx >= mr.x && cx < mr.x + mr.w && cy >= mr.y && cy < mr.y + mr.h)
          << node.name() << " lies under " << scene.nodes[m].name();
    }
  }
  EXPECT_GT(checked, 200);
}

// What lies on a button must leave the button's face free: with the bottle in the open fridge
// (or the charm on the open bed) a tap on the fridge has to close it.
TEST(GameSceneBindings, NoButtonIsCoveredByWhatLiesOnIt) {
  Harness h;
  const auto& scene = h.engine->scene();
  int checked = 0;
  for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
    const auto& node = scene.nodes[i];
    if (node.def->calls.empty() || node.children.empty()) continue;
    auto r = scene.WorldRect(static_cast<int>(i));
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    for (std::size_t j = 0; j < scene.nodes.size(); ++j) {
      if (j == i || !scene.nodes[j].raycast() || !scene.IsWithin(static_cast<int>(j), static_cast<int>(i))) continue;
      ++checked;
      auto cr = scene.WorldRect(static_cast<int>(j));
      EXPECT_FALSE(cx >= cr.x && cx < cr.x + cr.w && cy >= cr.y && cy < cr.y + cr.h)
          << node.name() << " is covered by " << scene.nodes[j].name();
    }
  }
  EXPECT_GE(checked, 6);
}

// Props that a new game shows side by side in one location must not lie over each other's
// centre: the later one would take every tap meant for the earlier (walls are left out, they
// cover the rooms the player is not in).
TEST(GameSceneBindings, NoShownButtonOfALocationCoversAnotherAtTheStart) {
  Harness h;
  const auto& scene = h.engine->scene();
  auto isWall = [&](std::size_t i) {
    const std::string& n = scene.nodes[i].name();
    return n.size() == 12 && n.rfind("room", 0) == 0 && n.compare(6, 6, "Wall01") == 0;
  };
  std::vector<std::pair<int, int>> taps;  // (node, its location)
  for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
    if (!scene.nodes[i].raycast() || isWall(i) || !scene.Visible(static_cast<int>(i))) continue;
    for (int a = scene.nodes[i].parent; a >= 0; a = scene.nodes[a].parent)
      if (scene.nodes[a].name().rfind("area_", 0) == 0) taps.emplace_back(static_cast<int>(i), a);
  }
  ASSERT_GT(taps.size(), 60u);
  for (auto [b, area] : taps) {
    auto r = scene.WorldRect(b);
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
    for (auto [c, other] : taps) {
      // Nodes are in drawing order: only a later one, not inside this button, can cover it.
      if (other != area || c <= b || scene.IsWithin(c, b)) continue;
      auto cr = scene.WorldRect(c);
      EXPECT_FALSE(cx >= cr.x && cx < cr.x + cr.w && cy >= cr.y && cy < cr.y + cr.h)
          << scene.nodes[b].name() << " is covered by " << scene.nodes[c].name();
    }
  }
}

TEST(Navigation, DisplayRoomOutsideTheMapChangesNothing) {
  Harness h;
  h.Take();
  for (int room : {0, 21, -3}) {
    h.gm().RoomNo = room;
    h.gm().DisplayRoom();
  }
  EXPECT_TRUE(h.Take().empty());
}

TEST(Exits, BackToTitleSavesUnderTheBlackCoverThenLoadsTheTitle) {
  Harness h;
  h.Wait(2.0);
  h.Take();
  h.gm().KScore = 4;
  h.Call("PushButton_GotoTitle");
  h.gm().KScore = 5;  // changes after the press are still in the save taken 0.01 s later
  h.Wait(2.1);
  auto lines = h.Take({"Call", "PlaySe", "Schedule", "SetShown", "Save", "LoadScene", "SceneStart"});
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 7),
            (Lines{"2.000 Call GameManager.PushButton_GotoTitle", "2.000 PlaySe SE_UI[0] ui_click",
                   "2.000 Schedule GameManager.LoadTitle01 2", "2.000 SetShown blackOut01 true",
                   "2.000 Schedule GameManager.AutoSave00 0.01", "2.017 Save", "4.000 LoadScene TitleScene"}));
  EXPECT_EQ(h.engine->scene().name, "TitleScene");
  // The next visit finds the saved count.
  kakera::testing::Harness again("GameScene", h.SaveDir());
  EXPECT_EQ(again.gm().KScore, 5);
  EXPECT_EQ(again.engine->scene().nodes[again.gm().KakeraValue.id].label, "5");
  EXPECT_TRUE(again.Shown("whiteIn01"));
}

TEST(Exits, ConfirmedRestartDeletesAtThePressAndAgainBeforeTheTitle) {
  Harness h;
  h.gm().SaveProgressNow();
  h.Take();
  h.Call("PushButton_Restart");
  EXPECT_TRUE(h.Shown("RestartCHeck_Base01"));
  h.Call("PushButton_RestartCheck");
  h.Wait(2.1);
  EXPECT_EQ(h.Take({"DeleteSave", "LoadScene"}),
            (Lines{"0.000 DeleteSave", "0.000 DeleteSave", "2.000 DeleteSave", "2.000 LoadScene TitleScene"}));
  kakera::testing::Harness again("GameScene", h.SaveDir());
  EXPECT_EQ(again.gm().KScore, 0);
}

TEST(Exits, TheEndingSceneFollowsThePerfectFlag) {
  for (bool perfect : {false, true}) {
    Harness h;
    h.gm().Flog_PerfectEnd = perfect;
    h.Call("SceneLoad01");
    h.Wait(0.02);
    EXPECT_EQ(h.engine->scene().name, perfect ? "PerfectEndScene" : "EndScene");
  }
}

TEST(Restore, AGameSavedInRoomTwelveResumesInRoomOneWithItsObjects) {
  Harness h;
  auto& g = h.gm();
  g.RoomNo = 12;
  g.KScore = 7;
  g.Flog_Item03 = true;
  g.Flog_Tutorial02 = true;
  h.SetShown(g.moveButtonRoom01_R, true);  // a way opened for good
  g.SaveProgressNow();
  Harness again("GameScene", h.SaveDir());
  auto& r = again.gm();
  EXPECT_EQ(r.RoomNo, 1);
  EXPECT_EQ(r.KScore, 7);
  EXPECT_EQ(again.engine->scene().nodes[r.KakeraValue.id].label, "7");
  EXPECT_TRUE(again.Shown("whiteIn01"));
  EXPECT_TRUE(again.ActiveSelf("moveButtonRoom01_R"));
  again.Wait(1.6);
  EXPECT_TRUE(again.ActiveSelf("icon_Item03_1"));
  EXPECT_FALSE(again.ActiveSelf("icon_Item03_0"));
  EXPECT_TRUE(again.Shown("moveButtonRoom01_R")) << "tutorial done: the room-1 buttons come back at 1.5 s";
  EXPECT_TRUE(again.Shown("upperUI"));
}

}  // namespace

namespace {

// Saves taken half-way through a chain come back playable: transient objects as authored,
// kept ones as saved, and the start-up shows the room-1 buttons again.
TEST(Restore, ASaveInTheMiddleOfAChainResumesPlayable) {
  struct Case {
    const char* what;
    std::vector<std::string> before;  // handlers called before the save
    double wait;                      // seconds between the last call and the save
  } cases[] = {
      {"during a move", {"PushButton_Room01Right"}, 0.1},
      {"between a lock's confirmation and its consequence",
       {"PushButton_Ans1_1", "PushButton_Ans1_1", "PushButton_Ans1_2", "PushButton_Ans1_2", "PushButton_Ans1_2",
        "PushButton_Ans1_2", "PushButton_Ans1_2", "PushButton_Ans1_3", "PushButton_Ans1_3", "PushButton_Ans1_3",
        "PushButton_Ans1_3"},
       0.9},
      {"before a hatch's ladder appears",
       {"PushButton_Ans5_1", "PushButton_Ans5_1", "PushButton_Ans5_1", "PushButton_Ans5_1", "PushButton_Ans5_1",
        "PushButton_Ans5_1", "PushButton_Ans5_1", "PushButton_Ans5_2", "PushButton_Ans5_2", "PushButton_Ans5_2"},
       1.45},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    h.gm().Flog_Tutorial02 = true;
    h.Settle();
    h.SetShown(h.gm().moveButtonRoom01_R, true);
    for (const auto& handler : c.before) h.Call(handler);
    h.Wait(c.wait);
    h.gm().SaveProgressNow();
    Harness again("GameScene", h.SaveDir());
    again.Settle();
    EXPECT_EQ(again.gm().RoomNo, 1);
    EXPECT_TRUE(again.Shown("moveButtonRoom01")) << "the room-1 buttons are back";
    EXPECT_TRUE(again.Shown("moveButtonRoom01_R")) << "a way opened before the save stays open";
    EXPECT_FALSE(again.Shown("whiteIn01"));
    EXPECT_FALSE(again.Shown("cutInAns01_01")) << "close-ups start closed";
    // And the game goes on: the way right still works.
    again.Call("PushButton_Room01Right");
    again.Wait(0.35);
    EXPECT_EQ(again.gm().RoomNo, 2);
    if (std::string_view(c.what).starts_with("before a hatch")) {
      EXPECT_TRUE(again.gm().Flog_Room04);
      EXPECT_FALSE(again.ActiveSelf("cutInAns05Hashigo01")) << "its ladder never came";
      EXPECT_FALSE(again.ActiveSelf("room01Floor01")) << "the opened hatch stays open";
      EXPECT_TRUE(again.ActiveSelf("moveButtonRoom01_D"));
    }
  }
}

}  // namespace

namespace {

// Leaving for the title in the middle of a chain: the save waits until the chain is done, so
// the resumed game can finish what was started.
TEST(Exits, BackToTitleDuringAChainSavesItsEnd) {
  Harness h;
  h.gm().Flog_Tutorial02 = true;
  h.Settle();
  h.Call("PushButton_Room09CharaB02");  // friend 2 remembered, then waiting: a 2 s chain
  h.Wait(0.2);
  h.Take();
  h.Call("PushButton_GotoTitle");
  h.Wait(6);
  auto lines = h.Take({"Save", "LoadScene", "Invoke"});
  auto at = [&](const std::string& what) {
    return std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(what); });
  };
  ASSERT_NE(at(" Save"), lines.end());
  EXPECT_LT(at("Friend02_ON"), at(" Save")) << "the chain ends before the save";
  EXPECT_LT(at(" Save"), at("LoadScene TitleScene"));
  EXPECT_EQ(h.engine->scene().name, "TitleScene");
  Harness again("GameScene", h.SaveDir());
  again.Settle();
  EXPECT_TRUE(again.ActiveSelf("room09Chara02_Wait01")) << "the friend waits for the handshake";
  again.Call("PushButton_Room09Chara02Wait");
  again.Wait(3);
  EXPECT_TRUE(again.gm().Flog_Character02);
}

}  // namespace
