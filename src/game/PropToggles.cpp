// SPDX-License-Identifier: GPL-3.0-or-later
// Props with two looks, in every room: one routine, one row per prop.
#include <vector>

#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

namespace {

using namespace steps;

// Each row gives both handlers: `toSecond` swaps the first look for the second, `back` swaps
// them back; both play `sound`. No state but what is shown, unless the row names a flag (set in
// the second look, cleared by the way back) or a pickup lying in the second look (shown on the
// way there until it is taken; hidden on the way back while not taken).
struct Toggle {
  const char* toSecond;
  const char* back;
  SceneObject G::*first[2];
  SceneObject G::*second[2];
  Step sound;
  bool G::*flag = nullptr;
  bool G::*taken = nullptr;
  SceneObject G::*pickup = nullptr;
};

// clang-format off
const Toggle kToggles[] = {
    {"PushButton_Room02Blind1_1", "PushButton_Room02Blind1_2", {&G::cutInAns06Blinb1_1}, {&G::cutInAns06Blinb1_2}, SeObj(Sfx::Blind)},
    {"PushButton_Room02Blind2_1", "PushButton_Room02Blind2_2", {&G::cutInAns06Blinb2_1}, {&G::cutInAns06Blinb2_2}, SeObj(Sfx::Blind)},
    {"PushButton_Room02Blind3_1", "PushButton_Room02Blind3_2", {&G::cutInAns06Blinb3_1}, {&G::cutInAns06Blinb3_2}, SeObj(Sfx::Blind)},
    {"PushButton_Hint04LLight_ON01", "PushButton_Hint04LLight_OFF01", {}, {&G::cutInHint04LLightON, &G::cutInHint04ArtLON}, SeUI(Ui::DialTurn)},
    {"PushButton_Hint04RLight_ON01", "PushButton_Hint04RLightOFF01", {}, {&G::cutInHint04RLightON, &G::cutInHint04ArtRON}, SeUI(Ui::DialTurn)},
    {"PushButton_Item05_RefrigOpen01", "PushButton_Item05_RefrigClose01", {&G::cutInAns09RefrigClose}, {&G::cutInAns09RefrigOpen}, SeObj(Sfx::Fridge)},
    {"PushButton_Hint11_LWinOpen01", "PushButton_Hint11_LWinClose01", {&G::cutInHint11WindowLClose, &G::cutInHint11WinLOpneButton},
     {&G::cutInHint11WindowLOpne}, SeObj(Sfx::Window)},
    {"PushButton_Hint11_RWinOpen01", "PushButton_Hint11_RWinClose01", {&G::cutInHint11WindowRClose, &G::cutInHint11WinROpneButton},
     {&G::cutInHint11WindowROpne}, SeObj(Sfx::Window)},
    {"PushButton_Kakera03_ChairOpen01", "PushButton_Kakera03_ChairClose01", {&G::cutInKakera03_Chair01}, {&G::cutInKakera03_Chair02}, SeObj(Sfx::FurnitureSlides)},
    {"PushButton_TopRackLOpen01", "PushButton_TopRackLClose01", {&G::cutInEvent05_LClose01}, {&G::cutInEvent05_LOpen01}, SeObj(Sfx::LidOpens)},
    {"PushButton_TopRackROpen01", "PushButton_TopRackRClose01", {&G::cutInEvent05_RClose01}, {&G::cutInEvent05_ROpen01}, SeObj(Sfx::LidOpens)},
    {"PushButton_UnderRackLOpen01", "PushButton_UnderRackLClose01", {&G::cutInHint26_LClose01}, {&G::cutInHint26_LOpen01}, SeObj(Sfx::LidOpens)},
    {"PushButton_UnderRackROpen01", "PushButton_UnderRackRClose01", {&G::cutInHint26_RClose01}, {&G::cutInHint26_ROpen01}, SeObj(Sfx::LidOpens)},
    {"PushButton_Room08CurtainOpen", "PushButton_Room08CurtainClose", {&G::room08CurtainClose01}, {&G::room08CurtainOpen01}, SeObj(Sfx::Curtain)},
    // Where bed 2 stands is what the ghost of room 8 asks.
    {"PushButton_Room08Bed2Move", "PushButton_Room08Bed2Start", {&G::room08Bed2Start01}, {&G::room08Bed2Move01}, SeObj(Sfx::FurnitureSlides),
     &G::Flog_Event04_1},
    {"PushButton_Room08Bed1Open", "PushButton_Room08Bed1Close", {&G::room08Bed1Close01}, {&G::room08Bed1Open01}, SeUI(Ui::Close),
     nullptr, &G::Flog_Item06, &G::room08Item06},
};
// clang-format on

std::vector<Step> Swap(SceneObject G::*const (&hide)[2], SceneObject G::*const (&show)[2], const Step& sound) {
  std::vector<Step> list;
  for (auto o : hide)
    if (o) list.push_back(Hide(o));
  for (auto o : show)
    if (o) list.push_back(Show(o));
  list.push_back(sound);
  return list;
}

}  // namespace

void RegisterPropToggleHandlers(HandlerRegistry& h) {
  for (const Toggle& t : kToggles) {
    std::vector<Step> there = Swap(t.first, t.second, t.sound);
    std::vector<Step> back = Swap(t.second, t.first, t.sound);
    if (t.flag) {
      there.push_back(Set(t.flag));
      back.push_back(Clear(t.flag));
    }
    h.AddFn<G>(t.toSecond, [there, t](G& g) {
      g.Run(there);
      if (t.pickup) g.Run(std::initializer_list<Step>{g.*t.taken ? Hide(t.pickup) : Show(t.pickup)});
    });
    h.AddFn<G>(t.back, [back, t](G& g) {
      g.Run(back);
      if (t.pickup && !(g.*t.taken)) g.Run(std::initializer_list<Step>{Hide(t.pickup)});
    });
  }
}

}  // namespace kakera
