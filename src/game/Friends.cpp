// SPDX-License-Identifier: GPL-3.0-or-later
// The four friends: each rescue (silhouette -> remembered -> waiting -> handshake -> free), the
// three locks that a freed friend uncovers, and the light of room 12 that shows the last friend.
#include <vector>

#include "game/GameRegistry.h"
#include "game/Items.h"

namespace kakera {

namespace {

using namespace steps;
using Obj = SceneObject G::*;

// One row yields six handlers in two chains. Pressing the silhouette (A) starts timers for B and
// C; pressing the waiting friend (D) leads to E after 0.8 s and F 0.6 s later, so a rescue ends
// 1.4 s after the handshake press.
struct Rescue {
  const char* step[6];  // A silhouette press, B remembering, C waiting, D handshake press, E freed look, F done
  // Seconds from press A to step B. It must stay below the 2.0 s of step C, which hides the
  // remembering figure: a later B would show that figure again and leave it standing.
  double rememberAfter;
  // silhouetteButton and waitingButton may be null, as in the room 9 row. The other objects on
  // this line go into Show or Hide without a test and must be set.
  Obj silhouette, silhouetteButton, litUp, firstEffect, waiting, waitingButton, secondEffect;
  // Up to two objects to hide and two to show at step E; unused places stay null and are skipped.
  Obj lookHidden[2], lookShown[2];
  // stand is hidden and shown around the remembering and handshake figures, while standWhenFree is
  // what remains at the end. They differ just in room 12, where the player waits at wait02 and
  // ends at wait01.
  Obj stand, standWhenFree, remembering, handshake;
  Obj view, emptyIcon, filledIcon, shelfFigures[2];
  // Set at press D, before the delayed steps E and F. For the first three friends it is also the
  // friendFree flag of a lock in kFriendLocks.
  bool G::*freed;
  // Each row sets one of the two and leaves the other null, which decides whether the event flag
  // is raised at press A or at step C, 2.0 s later.
  bool G::*eventAtPress, G::*eventWhenWaiting;
  bool firstEffectEndsWhenWaiting;
  // Extra steps for press A, copied by AddRescue. It is a view, so it must point at an array that
  // outlives the registration; an empty span adds nothing.
  std::span<const Step> alsoAtPress;
};

// In room 12 the player first walks up to the friend and waits beside it.
const Step kWalkToChara05[] = {Hide(&G::chara01Room12wait01), Show(&G::room12Chara01_Goto01),
                               After("Friend01_Wait02", 0.3)};
// Runs 0.3 s after the press, well before step B at 1.2 s. It must come first, because B hides
// this same object as the row's stand.
const Step kBesideChara05[] = {Show(&G::chara01Room12wait02)};

// clang-format off
const Rescue kRescues[] = {
  {{"PushButton_Room09CharaB02", "Chara01Remember01", "Friend02_ON", "PushButton_Room09Chara02Wait", "Friend02_Open01", "Friend02_Open02"},
   1.5, &G::room09Chara02B_Wait01, nullptr, &G::room09Chara02B_ON01, &G::room09Chara02_Ef01, &G::room09Chara02_Wait01, nullptr,
   &G::room09Chara02_Ef02, {}, {&G::room09Chara02_Open01},
   &G::room09Chara01_Wait01, &G::room09Chara01_Wait01, &G::room09Chara01_Remember01, &G::room09Chara01_HandShake01,
   &G::FriendChara01, &G::icon_Chara01_0, &G::icon_Chara01_1, {&G::cutInUse09_Chara02, &G::room01BS_Chara02},
   &G::Flog_Character02, nullptr, &G::Flog_Event06, false, {}},
  {{"PushButton_OutSidRCharaB03", "Chara03Remember01", "Friend03_ON", "PushButton_OutSideRChara03Wait", "Friend03_Open01", "Friend03_Open02"},
   1.5, &G::outSideR03Chara03_BlaxkWait, &G::OSR_Chara03BWait_Buton01, &G::outSideR03Chara03_ON01, &G::outSideR03Chara03_Ef01,
   &G::outSideR03Chara03_Wait01, &G::OSR_Chara03Wait_Buton01, &G::outSideR03Chara03_Ef02, {}, {&G::outSideR03Chara03_Keirei01},
   &G::chara01OutSideR3wait01, &G::chara01OutSideR3wait01, &G::outSideRchara01_Remember01, &G::outSideRchara01_HandShake01,
   &G::FriendChara02, &G::icon_Chara02_0, &G::icon_Chara02_1, {&G::cutInUse09_Chara03, &G::room01BS_Chara03},
   &G::Flog_Character03, &G::Flog_Event07, nullptr, true, {}},
  {{"PushButton_OutSidLCharaB04", "Chara04Remember01", "Friend04_ON", "PushButton_OutSideLChara04Wait", "Friend04_Open01", "Friend04_Open02"},
   1.5, &G::outSideL03Chara04_BlaxkWait, &G::OSL_Chara04BWait_Buton01, &G::outSideL03Chara04_ON01, &G::outSideL03Chara04_Ef01,
   &G::outSideL03Chara04_Wait01, &G::OSL_Chara04Wait_Buton01, &G::outSideL03Chara04_Ef02,
   {&G::outSideL03Chara04_LFace01, &G::outSideL03Chara04_GFace01}, {&G::outSideL03Chara04_LSmaile01, &G::outSideL03Chara04_GSmaile01},
   &G::chara01OutSideL3wait01, &G::chara01OutSideL3wait01, &G::outSideLchara01_Remember01, &G::outSideLchara01_HandShake01,
   &G::FriendChara03, &G::icon_Chara03_0, &G::icon_Chara03_1, {&G::cutInUse09_Chara04, &G::room01BS_Chara04},
   &G::Flog_Character04, &G::Flog_Event08, nullptr, true, {}},
  {{"PushButton_Room12CharaB05", "Chara05Remember01", "Friend05_ON", "PushButton_Room12Chara05Wait", "Friend05_Smail01", "Friend05_Smail02"},
   1.2, &G::room12Chara05B_Wait01, &G::room12_Chara05BWait_Buton01, &G::room12Chara05B_ON01, &G::room12Chara05_Ef01,
   &G::room12Chara05_Wait01, &G::room12_Chara05Wait_Buton01, &G::room12Chara05_Ef02, {&G::room12Chara05_Face01}, {&G::room12Chara05_Face02},
   &G::chara01Room12wait02, &G::chara01Room12wait01, &G::room12Chara01_Remember01, &G::room12Chara01_HandShake01,
   &G::FriendChara04, &G::icon_Chara04_0, &G::icon_Chara04_1, {&G::cutInUse09_Chara05, &G::room01BS_Chara05},
   &G::Flog_Character05, nullptr, &G::Flog_Event11, false, kWalkToChara05},
};
// clang-format on

struct FriendLock {
  // The guarded press starts the clips, and followUp does the lasting changes 1.5 s later.
  const char* press;
  const char* followUp;
  bool G::*friendFree;
  AnimationHandle G::*coverClips[2];
  Obj covers[2];
  Obj latch, hintButton;
};

// The flags are those the first three rescues set. For example, pressing
// PushButton_Room09Chara02Wait sets Flog_Character02, the guard of PushButton_Room06CharaBlack01.
// The fourth friend has no lock here.
const FriendLock kFriendLocks[] = {
    {"PushButton_Room06CharaBlack01",
     "Room06CharaBlackOff",
     &G::Flog_Character02,
     {&G::CharaBlackOff, &G::Chara02BOff},
     {&G::cutInAns18_CharaBlack01, &G::cutInAns18_Chara02B},
     &G::room06SideWindLock01,
     &G::Hint18Button},
    {"PushButton_Room07CharaBlack01",
     "Room07CharaBlackOff",
     &G::Flog_Character03,
     {&G::CharaBlackOff2, &G::Chara03BOff},
     {&G::cutInAns20_CharaBlack01, &G::cutInAns20_Chara03B},
     &G::room07SideWindLock01,
     &G::Hint20Button},
    {"PushButton_Room08CharaBlack01",
     "Room08CharaBlackOff",
     &G::Flog_Character04,
     {&G::CharaBlackOff3, &G::Chara04BOff},
     {&G::cutInAns22_CharaBlack01, &G::cutInAns22_Chara04B},
     &G::room08DoorLock01,
     &G::Hint22Button},
};

// The light of room 12 brings out the last friend's silhouette while that friend is not free;
// switching it off leaves the silhouette alone.
const Step kLightOn[] = {SeUI(Ui::Soft),
                         Hide(&G::cutInAns31_SwichOff01),
                         Show(&G::cutInAns31_SwichOn01),
                         Show(&G::cutInAns31_EfLight01),
                         Show(&G::room12EfLight01),
                         Hide(&G::room12Shadow01),
                         Set(&G::Flog_Event10),
                         StopIfSet(&G::Flog_Character05),
                         Show(&G::room12Chara05B_Wait01),
                         Show(&G::room12_Chara05BWait_Buton01)};
// Reverses the part of kLightOn that comes before its StopIfSet, so it needs no test of the
// friend's flag.
const Step kLightOff[] = {SeUI(Ui::Soft),
                          Show(&G::cutInAns31_SwichOff01),
                          Hide(&G::cutInAns31_SwichOn01),
                          Hide(&G::cutInAns31_EfLight01),
                          Hide(&G::room12EfLight01),
                          Show(&G::room12Shadow01),
                          Clear(&G::Flog_Event10)};

// Chains that do not vary by row. Friend01_Wait02 has to be registered here because kWalkToChara05
// schedules it by name.
const StepHandler kFixed[] = {
    {"Friend01_Wait02", kBesideChara05},
    {"PushButton_Event10LightON", kLightOn},
    {"PushButton_Event10LightOFF", kLightOff},
};

void Append(std::vector<Step>& list, std::initializer_list<Step> more) {
  for (const Step& s : more) list.push_back(s);
}

// Builds the step lists once, at registration. Optional members are tested here, while the list is
// put together, so a null pointer never becomes a step.
void AddRescue(HandlerRegistry& h, const Rescue& r) {
  std::vector<Step> a = {SeUI(Ui::Page), Hide(r.silhouette)};
  if (r.silhouetteButton) a.push_back(Hide(r.silhouetteButton));
  // Both delays count from the press, not from one another: B comes at 1.5 s and C at 2.0 s, so
  // the remembering figure shows for 0.5 s, or 0.8 s in room 12.
  Append(a, {Show(r.firstEffect), Show(r.litUp), After(r.step[1], r.rememberAfter), After(r.step[2], 2.0)});
  if (r.eventAtPress) a.push_back(Set(r.eventAtPress));
  a.insert(a.end(), r.alsoAtPress.begin(), r.alsoAtPress.end());
  AddSteps(h, r.step[0], std::move(a));

  AddSteps(h, r.step[1], {Hide(r.stand), Show(r.remembering)});

  // Brings back the stand that step B took away and swaps the lit silhouette for the waiting
  // friend.
  std::vector<Step> c = {Hide(r.remembering), Show(r.stand), Hide(r.litUp), Show(r.waiting)};
  if (r.waitingButton) c.push_back(Show(r.waitingButton));
  c.push_back(Show(r.secondEffect));
  // Where the flag is false, none of the six steps hides the first effect.
  if (r.firstEffectEndsWhenWaiting) c.push_back(Hide(r.firstEffect));
  if (r.eventWhenWaiting) c.push_back(Set(r.eventWhenWaiting));
  AddSteps(h, r.step[2], std::move(c));

  std::vector<Step> d = {Hide(r.stand), Show(r.handshake), Hide(r.secondEffect)};
  if (r.waitingButton) d.push_back(Hide(r.waitingButton));
  // The freed flag is set at once, not at the end of the chain, so it already holds while the
  // handshake plays.
  Append(d, {Set(r.freed), After(r.step[4], 0.8)});
  AddSteps(h, r.step[3], std::move(d));

  std::vector<Step> e = {SeUI(Ui::Fanfare), SeObj(Sfx::Handshake)};
  for (Obj o : r.lookHidden)
    if (o) e.push_back(Hide(o));
  for (Obj o : r.lookShown)
    if (o) e.push_back(Show(o));
  e.push_back(After(r.step[5], 0.6));
  AddSteps(h, r.step[4], std::move(e));

  // The waiting friend is hidden here and not at the press, so it stays in view through the
  // handshake. Both shelf figures are shown untested, so a row must fill both places.
  AddSteps(h, r.step[5],
           {Hide(r.handshake), Show(r.standWhenFree), Hide(r.waiting), Show(&G::itemBG_Black), Show(r.view),
            Hide(r.emptyIcon), Show(r.filledIcon), Show(r.shelfFigures[0]), Show(r.shelfFigures[1])});
}

// The covers stay in place for 1.5 s after their clips start, then vanish together with the latch.
void AddFriendLock(HandlerRegistry& h, const FriendLock& l) {
  std::vector<Step> open = {SeUI(Ui::Chime), Clip(l.coverClips[0]), Clip(l.coverClips[1]), After(l.followUp, 1.5)};
  AddGuarded(h, l.press, l.friendFree, std::move(open));
  // The follow-up carries no guard of its own; it relies on being scheduled from the guarded
  // press.
  AddSteps(h, l.followUp,
           {Hide(l.covers[0]), Hide(l.covers[1]), Hide(l.latch), Show(l.hintButton), SeObj(Sfx::WayOpens)});
}

}  // namespace

// Registers 33 names: six for each of four rescues, two for each of three locks, and the three
// fixed chains.
void RegisterFriendHandlers(HandlerRegistry& h) {
  for (const Rescue& r : kRescues) AddRescue(h, r);
  for (const FriendLock& l : kFriendLocks) AddFriendLock(h, l);
  RegisterStepHandlers(h, kFixed);
}

}  // namespace kakera
