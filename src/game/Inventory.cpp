// SPDX-License-Identifier: GPL-3.0-or-later
// The item bar with its item and friend views, and the items picked up in the rooms.
#include <string>

#include "game/GameRegistry.h"
#include "game/Items.h"

namespace kakera {

namespace {

using namespace steps;

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

constexpr SceneObject G::*kFriendViews[] = {&G::FriendChara01, &G::FriendChara02, &G::FriendChara03, &G::FriendChara04};

struct Pickup {
  const char* handler;
  SceneObject G::*object;  // hidden when taken
  int item;
  bool oneAtATime;  // the bottle: refused while one is carried, left where it is
};
const Pickup kPickups[] = {
    {"PushButton_Room06Bottle02", &G::room06Bottle01, 5, true},
    {"PushButton_Room08Item05_3", &G::cutInAns21_Item05_3, 5, true},
    {"PushButton_Room08Item06", &G::room08Item06, 6, false},
    {"PushButton_Room10Item07", &G::room10Item07, 7, false},
    {"PushButton_Room12Item09", &G::cutInAns30_Item09, 9, false},
};

// Item 8 comes out of the inner box of room 5 a moment after it opens.
const Step kRoom05Item08[] = {SeObj(Sfx::BoxOpens),       Log("チリゲット"), Hide(&G::room05BoxL02),
                              Show(&G::room05BoxLOpen02), SeUI(Ui::ItemGet), After("Room04Item08", 0.2)};

const StepHandler kFixed[] = {
    {"PushButton_Item00", kRefuse},
    {"PushButton_Chara00", kRefuse},
    {"PushButton_Room05Item08", kRoom05Item08},
};

}  // namespace

void RegisterInventoryHandlers(HandlerRegistry& h) {
  RegisterStepHandlers(h, kFixed);
  for (int n = 1; n <= static_cast<int>(std::size(kItemSlots)); ++n)
    AddSteps(h, "PushButton_Item" + TwoDigits(n) + "_1", {Show(&G::itemBG_Black), Show(Item(n).view), SeUI(Ui::View)});
  for (int n = 1; n <= static_cast<int>(std::size(kFriendViews)); ++n)
    AddSteps(h, "PushButton_Friend" + TwoDigits(n) + "_1",
             {Show(&G::itemBG_Black), Show(kFriendViews[n - 1]), SeUI(Ui::View)});

  for (const Pickup& p : kPickups) {
    std::vector<Step> list;
    if (p.oneAtATime) list.push_back(StopIfSet(Item(p.item).held, Ui::Refuse));
    list.push_back(Hide(p.object));
    AppendReceive(list, p.item);
    list.push_back(SeUI(Ui::ItemGet));
    AddSteps(h, p.handler, std::move(list));
  }

  std::vector<Step> receive8;
  AppendReceive(receive8, 8);
  AddSteps(h, "Room04Item08", std::move(receive8));
}

}  // namespace kakera
