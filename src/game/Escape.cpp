// SPDX-License-Identifier: GPL-3.0-or-later
// The climb from room 9 to the roof and the timed ending played there, up to the end button.
#include <initializer_list>
#include <iterator>

#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

namespace {

using namespace steps;
using List = std::initializer_list<Step>;

// The closing text on the white cover, chosen by the fragment count on arrival and faded out
// again by the press on the cover.
struct ClosingText {
  SceneObject G::*text;
  SceneObject G::*english;
  AnimatorHandle G::*fade;
  const char* trigger;
};
const ClosingText kClosingTexts[] = {
    {&G::clearTextObj01, &G::clearTextEng01, &G::animClearWhiteText02, "ClearText02Off"},  // at most 15
    {&G::clearTextObj02, &G::clearTextEng02, &G::animClearWhiteText03, "ClearText03Off"},  // 16 to 19
    {&G::clearTextObj03, &G::clearTextEng03, &G::animClearWhiteText04, "ClearText04Off"},  // exactly 20
};

const ClosingText* ClosingTextFor(int score) {
  if (score <= 15) return &kClosingTexts[0];
  if (score <= 19) return &kClosingTexts[1];
  if (score == 20) return &kClosingTexts[2];
  return nullptr;  // a count above 20 has no text
}

// The sign asks for exactly 20 fragments, the door (and the perfect ending) for at least 20.
bool PerfectSign(const G& g) { return g.KScore == 20 && g.Flog_Character05; }
bool PerfectDoor(const G& g) { return g.KScore >= 20 && g.Flog_Character05; }

struct EndFriend {
  bool G::*free;
  SceneObject G::*appears;
  SceneObject G::*walks;
};
const EndFriend kEndFriends[] = {
    {&G::Flog_Character02, &G::chara02EndOn01, &G::chara02EndWalk01},
    {&G::Flog_Character03, &G::chara03EndOn01, &G::chara03EndWalk01},
    {&G::Flog_Character04, &G::chara04EndOn01, &G::chara04EndWalk01},
    {&G::Flog_Character05, &G::chara05EndOn01, &G::chara05EndWalk01},
};

// The closing comment by the set of free friends 2..5; friends are freed in order, so these
// four sets are the only ones a game reaches.
struct Comment {
  bool free[std::size(kEndFriends)];
  SceneObject G::*first;  // shown before the common line, or none
};
const Comment kComments[] = {
    {{true, false, false, false}, nullptr},
    {{true, true, false, false}, &G::enddingText01},
    {{true, true, true, false}, &G::enddingText02},
    {{true, true, true, true}, &G::enddingText03},
};

bool FreeSetIs(const G& g, const bool (&free)[std::size(kEndFriends)]) {
  for (std::size_t i = 0; i < std::size(kEndFriends); ++i)
    if (g.*kEndFriends[i].free != free[i]) return false;
  return true;
}

// clang-format off
const Step kClimb[] = {SeUI(Ui::View), Show(&G::FinalAnsBG01), Hide(&G::room09Chara01_Wait01), Show(&G::room09Chara01_Climb01)};
const Step kClimbCancel[] = {SeUI(Ui::Refuse), Hide(&G::FinalAnsBG01), Show(&G::room09Chara01_Wait01), Hide(&G::room09Chara01_Climb01)};
const Step kEscapeBefore[] = {SeUI(Ui::Fanfare), Hide(&G::upperUI), Hide(&G::FinalAnsBG01), Hide(&G::moveButtonRoom09),
                              After("DelayRoom09Up", 3)};
const Step kEscapeAfter[] = {Show(&G::outSideT01_BG00), Show(&G::room09Wall01), Show(&G::outSideT01_Flower01),
                             Show(&G::chara01OutSideT1Climb01), Set(&G::Flog_Endding), After("Chara01Top01", 3),
                             After("SignBoardON", 0.1), Hide(&G::room09Plant04)};
const Step kChara01Top01[] = {Hide(&G::chara01OutSideT1Climb01), Show(&G::chara01OutSideT1Wait01), After("Chara01Walk01", 1)};
const Step kChara01Walk01[] = {Hide(&G::chara01OutSideT1Wait01), Show(&G::chara01OutSideT1Walk01)};
const Step kEndRememberSE[] = {SeObj(Sfx::Remember)};
const Step kClearWhiteIn[] = {Hide(&G::clearWhiteOut01), Show(&G::clearWhiteOff01)};
// Every step of the finale is timed from the arrival at the final position.
const Step kFinalPosition[] = {Hide(&G::chara01OutSideT1Walk01), Show(&G::chara01OutSideT1Wait02), After("DoorOpen", 1),
                               After("FriendsON", 5), After("ShadowOFF", 9), After("CommentON", 11),
                               After("EscapeON", 13), After("EndButtonON", 15)};
const Step kStairON[] = {Show(&G::outSideT02_Stairs01)};
const Step kFriendsON[] = {Hide(&G::chara01OutSideT1Wait02), Show(&G::chara01OutSideT1ShadowOff01)};
const Step kEscapeON[] = {Hide(&G::chara01OutSideT1Wait03), Hide(&G::chara02EndOn01), Hide(&G::chara03EndOn01),
                          Hide(&G::chara04EndOn01), Hide(&G::chara05EndOn01), Show(&G::charaAllWalk01)};
const Step kPerfectEvent[] = {Show(&G::endding_PerfectEventL), Show(&G::endding_PerfectEventR)};
const Step kEndButtonON[] = {Show(&G::endding_END01)};
const Step kEndButton[] = {SeUI(Ui::Click), Hide(&G::Endding_EndButton01), Show(&G::whiteOut01), After("SceneLoad01", 2)};
// clang-format on

const StepHandler kEscapeSteps[] = {
    {"PushButton_FinalAns_Back01", kClimbCancel},
    {"Chara01Top01", kChara01Top01},
    {"Chara01Walk01", kChara01Walk01},
    {"EndRememberSE", kEndRememberSE},
    {"ClearWhiteIn", kClearWhiteIn},
    {"StairON", kStairON},
    {"FriendsON", kFriendsON},
    {"EscapeON", kEscapeON},
    {"End_PerfectEvent01", kPerfectEvent},
    {"EndButtonON", kEndButtonON},
    {"PushButton_Endding_END01", kEndButton},
};

}  // namespace

void GameManager::DisplayRoof() {
  if (RoomNo == OUTST1) {
    SetShown(clearWhiteOut01, true);
    if (const ClosingText* t = ClosingTextFor(KScore))
      Run(List{After("EndRememberSE", 2), Show(t->text), Show(t->english)});
  } else if (RoomNo == OUTST2) {
    Run(kFinalPosition);
  }
}

// The panel's moves up to the roof and along it, as the house map's roof rows name them.
constexpr const char* kRoofArrivals[] = {
#define GM_ROOM(...)
#define GM_LANDING(...)
#define GM_ROOF(id, x, y, arrival) #arrival,
#define GM_MOVE(...)
#define GM_EXIT(...)
#include "game/HouseMap.def"
};
static_assert(std::size(kRoofArrivals) == 2, "the roof has two places: the climb's top and the walk to the end");

void RegisterEscapeHandlers(HandlerRegistry& h) {
  RegisterStepHandlers(h, kEscapeSteps);
  // The last save of the game: it holds the state just before the escape.
  h.AddFn<G>("PushButton_Room09Up", [](G& g) {
    g.Run(kClimb);
    g.SaveProgressNow();
  });
  h.AddFn<G>("PushButton_FinalAns_Escape01", [](G& g) {
    g.Run(kEscapeBefore);
    g.FireOn(g.anim, kRoofArrivals[0]);
    g.Run(kEscapeAfter);
  });
  h.AddFn<G>("SignBoardON", [](G& g) {
    if (!PerfectDoor(g)) g.Run(List{Show(&G::outSideT02_SignNorm01), Hide(&G::outSideT02_SignPerf01)});
    if (PerfectSign(g)) g.Run(List{Hide(&G::outSideT02_SignNorm01), Show(&G::outSideT02_SignPerf01)});
  });
  h.AddFn<G>("DelayRoom09Up", [](G& g) {
    g.RoomNo += 10;
    g.DisplayRoom();
  });
  h.AddFn<G>("PushButton_Endding", [](G& g) {
    g.Run(List{Hide(&G::clearWhiteOnButton01)});
    g.FireOn(g.animClearWhiteText01, "ClearText01Off");
    if (const ClosingText* t = ClosingTextFor(g.KScore)) {
      g.FireOn(g.*t->fade, t->trigger);
      g.Run(List{Hide(t->english)});
    }
    g.Run(List{SeUI(Ui::Close)});
    g.FireOn(g.anim, kRoofArrivals[1]);
    g.Run(List{Hide(&G::outSideT01_fence01), After("DelayEndding", 3), After("ClearWhiteIn", 1)});
  });
  h.AddFn<G>("DelayEndding", [](G& g) {
    g.RoomNo += 1;
    g.DisplayRoom();
  });
  h.AddFn<G>("DoorOpen", [](G& g) {
    g.Run(List{Show(&G::outSideT02_SignDoor01), SeUI(Ui::Page)});
    if (!PerfectDoor(g)) g.Run(List{Show(&G::outSideT02_SignNBG01), Hide(&G::outSideT02_SignPBG01)});
    if (PerfectDoor(g))
      g.Run(List{Show(&G::outSideT02_SignPBG01), Hide(&G::outSideT02_SignNBG01), After("End_PerfectEvent01", 12),
                 Set(&G::Flog_PerfectEnd)});
    g.Run(List{After("StairON", 1)});
  });
  h.AddFn<G>("ShadowOFF", [](G& g) {
    g.Run(List{Hide(&G::chara01OutSideT1ShadowOff01), Show(&G::chara01OutSideT1Wait03), SeUI(Ui::Fanfare)});
    for (const EndFriend& f : kEndFriends)
      if (g.*f.free) g.Run(List{Show(f.appears), Show(f.walks)});
  });
  h.AddFn<G>("CommentON", [](G& g) {
    for (const Comment& c : kComments) {
      if (!FreeSetIs(g, c.free)) continue;
      if (c.first) g.Run(List{Show(c.first)});
      g.Run(List{Show(&G::enddingText00)});
      return;
    }
  });
}

}  // namespace kakera
