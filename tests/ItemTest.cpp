// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Harness.h"

using namespace kakera::testing;

namespace {

// The stamps in the traces are scene time in seconds, and Settle leaves the clock at 1.600. Calls
// without a Wait between them therefore share one stamp, and only their order in the list tells
// them apart.
TEST(ItemBar, EmptySlotsRefuse_FilledSlotsOpenTheirView) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Item00");
  h.Call("PushButton_Chara00");
  EXPECT_EQ(h.Take(kChainOps), (Lines{"1.600 PlaySe SE_UI[5] ui_refuse", "1.600 PlaySe SE_UI[5] ui_refuse"}));
  const std::pair<const char*, const char*> views[] = {{"PushButton_Item01_1", "item01"},
                                                       {"PushButton_Item05_1", "item05"},
                                                       {"PushButton_Item09_1", "item09"},
                                                       {"PushButton_Friend01_1", "FriendChara01"},
                                                       {"PushButton_Friend04_1", "FriendChara04"}};
  for (auto [handler, view] : views) {
    h.Call(handler);
    // Take also empties the trace, so each round sees just the lines of its own handler.
    EXPECT_EQ(h.Take(kChainOps),
              (Lines{"1.600 SetShown itemBG_Black true", std::string("1.600 SetShown ") + view + " true",
                     "1.600 PlaySe SE_UI[2] ui_view"}))
        << handler;
  }
}

// The names do not always match: PushButton_Room06Bottle02 hides room06Bottle01. For that reason
// the object is listed beside the handler instead of being derived from it. The two bottles fill
// the same slot, 05.
TEST(Pickups, TakingAnItemOpensItsViewAndFillsItsSlot) {
  struct Case {
    const char* handler;
    const char* object;
    const char* nn;
  } cases[] = {
      {"PushButton_Room06Bottle02", "room06Bottle01", "05"},
      {"PushButton_Room08Item05_3", "cutInAns21_Item05_3", "05"},
      {"PushButton_Room08Item06", "room08Item06", "06"},
      {"PushButton_Room10Item07", "room10Item07", "07"},
      {"PushButton_Room12Item09", "cutInAns30_Item09", "09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    // A new game for each case, because the second bottle would be refused while the first is
    // carried.
    Harness h;
    h.Settle();
    const std::string nn = c.nn;
    h.Call(c.handler);
    EXPECT_EQ(h.Take(kChainOps),
              (Lines{std::string("1.600 SetShown ") + c.object + " false", "1.600 SetShown itemBG_Black true",
                     "1.600 SetShown item" + nn + " true", "1.600 SetShown icon_Item" + nn + "_0 false",
                     "1.600 SetShown icon_Item" + nn + "_1 true", "1.600 PlaySe SE_UI[4] item_get"}));
    // Checked before any Wait: these pickups set their flag in the press itself, unlike item 08
    // further down.
    EXPECT_TRUE(h.Flag("Flog_Item" + nn));
    h.Wait(3);
    EXPECT_TRUE(h.Shown("item" + nn)) << "the view stays open until it is closed";
  }
}

// The refusal sound must be the whole trace. Neither bottle may disappear, or it would be lost to
// a player who already has one.
TEST(Pickups, ABottleIsRefusedWhileOneIsCarried) {
  for (const char* handler : {"PushButton_Room06Bottle02", "PushButton_Room08Item05_3"}) {
    Harness h;
    h.Settle();
    h.SetFlags({"Flog_Item05"});
    h.Call(handler);
    EXPECT_EQ(h.Take(kChainOps), (Lines{"1.600 PlaySe SE_UI[5] ui_refuse"})) << handler;
  }
}

// The press opens the box and schedules the pickup for 0.2 s later, at 1.6 + 0.2 = 1.8. The flag
// has to stay false until that step runs, and the wait of 0.3 ends at 1.9, just past it.
TEST(Pickups, ItemEightComesOutOfTheInnerBoxAMomentLater) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room05Item08");
  EXPECT_FALSE(h.gm().Flog_Item08);
  h.Wait(0.3);
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"1.600 PlaySe SE_Obj[13] obj_13", "1.600 Log info チリゲット", "1.600 SetShown room05BoxL02 false",
                   "1.600 SetShown room05BoxLOpen02 true", "1.600 PlaySe SE_UI[4] item_get",
                   "1.600 Schedule GameManager.Room04Item08 0.2", "1.800 Invoke GameManager.Room04Item08",
                   "1.800 SetShown itemBG_Black true", "1.800 SetShown item08 true",
                   "1.800 SetShown icon_Item08_0 false", "1.800 SetShown icon_Item08_1 true"}));
  EXPECT_TRUE(h.gm().Flog_Item08);
}

// Two scheduled steps follow the press, 0.6 s apart: 1.6 + 0.6 = 2.2 and 2.2 + 0.6 = 2.8. The
// expected lists fix the order within a step as well as the times.
TEST(Room01, TheStickOpensTheCeilingAndTheWayUp) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room01Ciling01");
  h.Call("PushButton_Use01Button01");  // no stick yet
  EXPECT_EQ(h.Take(kChainOps), (Lines{"1.600 SetShown cutInUse01_01 true", "1.600 PlaySe SE_UI[1] ui_open",
                                      "1.600 PlaySe SE_UI[5] ui_refuse"}));
  h.gm().Flog_Item01 = true;
  h.Call("PushButton_Use01Button01");
  // Flog_Use01 is set by the press, before either step has run. Flog_Room05 belongs to the chain
  // and comes later.
  EXPECT_TRUE(h.gm().Flog_Use01);
  h.Wait(0.5);
  // The clock is at 2.1 here, before the first step. After the next wait it is at 3.1, past both.
  EXPECT_FALSE(h.gm().Flog_Room05);
  h.Wait(1);
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"1.600 SetShown cutInUse01Item01 true", "1.600 Schedule GameManager.Use01MagicalSteck01 0.6",
                   "2.200 Invoke GameManager.Use01MagicalSteck01", "2.200 SetShown cutInUse01Item01 false",
                   "2.200 SetShown cutInUse01Door01 false", "2.200 SetShown cutInUse01Door01Open true",
                   "2.200 SetShown room01BS_Rack05 false", "2.200 SetShown cutInUse09_Rack05 false",
                   "2.200 SetShown moveButtonRoom01_U true", "2.200 PlaySe SE_Obj[1] obj_01",
                   "2.200 Schedule GameManager.Use01CillingOpen01 0.6", "2.800 Invoke GameManager.Use01CillingOpen01",
                   "2.800 PlaySe SE_Obj[2] obj_02", "2.800 SetShown cutInUse01Door01Open false",
                   "2.800 SetShown room01Ciling01 false", "2.800 SetShown cutInUse01Hashigo01 true",
                   "2.800 SetShown room01Hashigo01 true"}));
  EXPECT_TRUE(h.gm().Flog_Room05);
}

// Opening the close-up resets the doors to shut even after the key has been used, and the key then
// has to play its chain again. Flog_Use09 staying set must not skip either part.
TEST(Room01, TheBookshelfOpensShutEveryTime_AndTheKeyOpensItAgain) {
  Harness h;
  h.Settle();
  h.Call("PushButton_Room01BookShelf01");
  h.Call("PushButtonUse09Button01");
  EXPECT_EQ(h.Take(kChainOps), (Lines{"1.600 SetShown cutInUse09_01 true", "1.600 SetShown cutInUse09Door01 true",
                                      "1.600 SetShown cutInUse09Door02 false", "1.600 PlaySe SE_UI[1] ui_open",
                                      "1.600 PlaySe SE_UI[5] ui_refuse"}));
  h.gm().Flog_Item09 = true;
  h.Call("PushButtonUse09Button01");
  EXPECT_TRUE(h.gm().Flog_Use09);
  // The key turns for one second, 1.6 + 1 = 2.6, and the wait ends at 2.7.
  h.Wait(1.1);
  EXPECT_EQ(h.Take(kChainOps),
            (Lines{"1.600 SetShown cutInUse09_Key01 true", "1.600 Schedule GameManager.Use09Key01_01 1",
                   "2.600 Invoke GameManager.Use09Key01_01", "2.600 PlaySe SE_Obj[4] obj_04",
                   "2.600 SetShown cutInUse09_Key01 false", "2.600 SetShown cutInUse09Door01 false",
                   "2.600 SetShown cutInUse09Door02 true", "2.600 SetShown Hint_Use09Button false"}));
  // The press at 2.7 shows the shut door again at once, though the lock was opened before.
  h.Call("PushButton_Room01BookShelf01");
  EXPECT_TRUE(h.ActiveSelf("cutInUse09Door01"));
  EXPECT_FALSE(h.ActiveSelf("cutInUse09Door02"));
  h.Call("PushButtonUse09Button01");
  // The second chain is due at 2.7 + 1 = 3.7. This wait stops at 3.65 with the door still shut,
  // and the next one reaches 3.75 with it open.
  h.Wait(0.95);
  EXPECT_TRUE(h.ActiveSelf("cutInUse09Door01"));
  h.Wait(0.1);
  EXPECT_FALSE(h.ActiveSelf("cutInUse09Door01"));
  EXPECT_TRUE(h.ActiveSelf("cutInUse09Door02"));
}

}  // namespace
