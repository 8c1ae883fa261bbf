// SPDX-License-Identifier: GPL-3.0-or-later
// Hints behind the rewarded advertisement: a request opens the ad-check dialog, the earned
// reward (seen once per frame) opens every hint asked for.
#include "ads/AdMobReward.h"
#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

namespace {

using namespace steps;

struct Request {
  const char* handler;
  bool G::*flag;
  std::vector<SceneObject> G::*pictures;  // the bound array holding the picture, or null
  int index;                              // its place there
  SceneObject G::*picture;                // the picture itself, when it is not in an array
  SceneObject G::*figure;
  double coverOff;  // BlackInOff01 after this many seconds
};

// 1nn - 101 is nn - 1 without reading 08 and 09 as octal.
#define LOCK(nn) \
  { "PushButton_Hint" #nn, &G::Hint_Ans##nn, &G::Hint, 1##nn - 101, nullptr, &G::hint_CharacterB01, 0.6 }
#define FRIEND(n) \
  { "PushButton_HintChara0" #n, &G::Hint_Chara0##n, nullptr, -1, &G::hint_Chara0##n, &G::hint_CharacterB0##n, 0.6 }
#define FRAGMENT(nn, off)                                                                                           \
  {                                                                                                                 \
    "PushButton_HintKakera" #nn, &G::Hint_Kakera##nn, &G::hint_Kakera, 1##nn - 101, nullptr, &G::hint_CharacterB01, \
        off                                                                                                         \
  }
// In the order the hints open when several were asked for.
const Request kRequests[] = {
    LOCK(01),
    LOCK(02),
    LOCK(03),
    LOCK(04),
    LOCK(05),
    LOCK(06),
    LOCK(07),
    LOCK(08),
    LOCK(09),
    LOCK(10),
    LOCK(11),
    LOCK(12),
    LOCK(13),
    LOCK(14),
    LOCK(15),
    LOCK(16),
    LOCK(17),
    LOCK(18),
    LOCK(19),
    LOCK(20),
    LOCK(21),
    LOCK(22),
    LOCK(23),
    LOCK(24),
    LOCK(25),
    LOCK(26),
    LOCK(27),
    LOCK(28),
    LOCK(29),
    LOCK(30),
    LOCK(31),
    FRIEND(2),
    FRIEND(3),
    FRIEND(4),
    {"PushButton_HintUse01", &G::Hint_Use1, nullptr, -1, &G::hint_Use01, &G::hint_CharacterB01, 0.6},
    {"PushButton_HintUse09", &G::Hint_Use9, nullptr, -1, &G::hint_Use09, &G::hint_CharacterB01, 0.6},
    FRAGMENT(01, 0.6),
    FRAGMENT(02, 0.5),
    FRAGMENT(03, 0.5),
    FRAGMENT(04, 0.5),
    FRAGMENT(05, 0.5),
    FRAGMENT(06, 0.5),
    FRAGMENT(07, 0.5),
    FRAGMENT(08, 0.5),
    FRAGMENT(09, 0.5),
    FRAGMENT(10, 0.5),
    FRAGMENT(11, 0.5),
    FRAGMENT(12, 0.5),
    FRAGMENT(13, 0.5),
    FRAGMENT(14, 0.5),
    FRAGMENT(15, 0.5),
    FRAGMENT(16, 0.5),
    FRAGMENT(17, 0.5),
    FRAGMENT(18, 0.5),
    FRAGMENT(19, 0.5),
    FRAGMENT(20, 0.5),
};
#undef LOCK
#undef FRIEND
#undef FRAGMENT
static_assert(std::size(kRequests) == 56);

SceneObject PictureOf(G& g, const Request& r) { return r.pictures ? (g.*r.pictures)[r.index] : g.*r.picture; }

// The confirm button also asks the rewarded placement for its advertisement (a second call
// bound in the scene); nothing here talks to the placement.
const Step kConfirm[] = {SeUI(Ui::Click), Show(&G::blackOut02), After("ADCheckHint00", 0.5)};
const Step kConfirmOver[] = {Hide(&G::blackOut02)};
const StepHandler kAdCheck[] = {
    {"PushButton_ADCheckHint00", kConfirm},
    {"ADCheckHint00", kConfirmOver},
};

}  // namespace

void GameManager::RequestHint(std::size_t row) {
  PlaySe(SE_UI, Ui::Tick);
  SetShown(ADCheckBase01, true);
  this->*kRequests[row].flag = true;
}

void GameManager::Update() {
  if (!admscript || !admscript->rewardHint) return;
  admscript->rewardHint = false;
  Schedule("CI_HintOpen01", 0.01);
  SetShown(blackIn02, true);
  SetShown(blackOut02, false);
}

// Every hint asked for opens. With none asked for (the dialog was closed first) the reward is
// spent on nothing, and the cover the frame check raised must not stay over the screen.
void GameManager::CI_HintOpen01() {
  bool opened = false;
  for (const Request& r : kRequests) {
    if (!(this->*r.flag)) continue;
    opened = true;
    SetShown(blackIn02, true);
    SetShown(ADCheckBase01, false);
    SetShown(hintBase01, true);
    SetShown(PictureOf(*this, r), true);
    SetShown(this->*r.figure, true);
    Schedule("BlackInOff01", r.coverOff);
  }
  if (admscript) admscript->rewardHint = false;
  if (!opened) SetShown(blackIn02, false);
}

void GameManager::BlackInOff01() {
  SetShown(blackIn02, false);
  ClearHintRequests();
}

void GameManager::ClearHintRequests() {
  for (const Request& r : kRequests) this->*r.flag = false;
}

void RegisterHintHandlers(HandlerRegistry& h) {
  for (std::size_t row = 0; row < std::size(kRequests); ++row)
    h.AddFn<G>(kRequests[row].handler, [row](G& g) { g.RequestHint(row); });
  RegisterStepHandlers(h, kAdCheck);
  h.Add("CI_HintOpen01", &G::CI_HintOpen01);
  h.Add("BlackInOff01", &G::BlackInOff01);
}

}  // namespace kakera
