// SPDX-License-Identifier: GPL-3.0-or-later
// Item 8 burns the spider webs: the three of room 11 and the one on right landing 1, whose
// removal also lets the stair up to landing 2 come down.
#include <string>

#include "game/GameRegistry.h"
#include "game/Items.h"

namespace kakera {

namespace {

using namespace steps;

// One web and the four timed handlers that burn it. The rows differ in poses, sounds and what
// follows; the order of the stages is the same for all.
struct Web {
  const char* press;
  // In order: reach out, fire, burn, gone. Each of the first three books the next.
  const char* chain[4];
  std::span<const Step> refusal;
  SceneObject G::*stand, G::*usePose, G::*firePose, G::*web;
  // The three webs of room 11 share one flag; the landing has its own.
  bool G::*useFlag;
  bool fireSoundEarly;  // web 2 crackles already when the fire pose shows
  AnimatorHandle G::*animator;
  bool G::*burnt;                   // nullptr on the landing
  std::span<const Step> afterBurn;  // the landing's stair
};

// The two refusals hold the same sounds in opposite order; each row keeps its own.
const Step kRefuseWithCrackle[] = {SeUI(Ui::Refuse), SeObj(Sfx::WebCrackles)};
const Step kCrackleThenRefuse[] = {SeObj(Sfx::WebCrackles), SeUI(Ui::Refuse)};
// Joined to the landing web's last list, so the stair starts to move only when the web is gone.
const Step kStairComesDown[] = {Clip(&G::AnimHashigoOn1), Set(&G::Flog_OutSideR2), Show(&G::moveButtonOutSideR01_U),
                                After("OutSideR1HashigoOff", 0.5)};

// Webs 1 and 2 use the left-hand poses of room 11, web 3 the right-hand ones.
const Web kWebs[] = {
    {"PushButton_Room11Web01",
     {"Use08Web01Off_01", "Use08Web01Off_02", "Use08Web01Off_03", "Use08Web01Off_04"},
     kRefuseWithCrackle,
     &G::chara01Room11wait01,
     &G::chara01Room11Use08L01,
     &G::chara01Room11FireL01,
     &G::room11Web01,
     &G::Flog_Use08_1,
     false,
     &G::animSpiderWeb01,
     &G::Flog_Event09_01,
     {}},
    {"PushButton_Room11Web02",
     {"Use08Web02Off_01", "Use08Web02Off_02", "Use08Web02Off_03", "Use08Web02Off_04"},
     kRefuse,
     &G::chara01Room11wait01,
     &G::chara01Room11Use08L01,
     &G::chara01Room11FireL01,
     &G::room11Web02,
     &G::Flog_Use08_1,
     true,
     &G::animSpiderWeb02,
     &G::Flog_Event09_02,
     {}},
    {"PushButton_Room11Web03",
     {"Use08Web03Off_01", "Use08Web03Off_02", "Use08Web03Off_03", "Use08Web03Off_04"},
     kRefuse,
     &G::chara01Room11wait01,
     &G::chara01Room11Use08R01,
     &G::chara01Room11FireR01,
     &G::room11Web03,
     &G::Flog_Use08_1,
     false,
     &G::animSpiderWeb03,
     &G::Flog_Event09_03,
     {}},
    {"PushButton_OutSideR1_Use08",
     {"Use08OSR1Web01Off_01", "Use08OSR1Web01Off_02", "Use08OSR1Web01Off_03", "Use08OSR1Web01Off_04"},
     kCrackleThenRefuse,
     &G::chara01OutSideR1wait01,
     &G::chara01OutSideR1Use08,
     &G::chara01OutSideR1Fire01,
     &G::outSideR01_Web01,
     &G::Flog_Use08_2,
     false,
     &G::animSpiderWeb04,
     nullptr,
     kStairComesDown},
};

// Runs 0.5 s after the stair clip starts, so StairB01 stays in view until then.
const Step kOutSideR1HashigoOff[] = {SeObj(Sfx::WayOpens), Hide(&G::outSideR01_StairB01)};
const StepHandler kStair[] = {{"OutSideR1HashigoOff", kOutSideR1HashigoOff}};

}  // namespace

void RegisterSpiderWebHandlers(HandlerRegistry& h) {
  for (const Web& w : kWebs) {
    // Without item 8 the refusal list runs instead, and the figure keeps its standing pose.
    AddGuarded(h, w.press, &G::Flog_Item08, {Hide(w.stand), After(w.chain[0], 0.2)},
               {w.refusal.begin(), w.refusal.end()});
    AddSteps(h, w.chain[0], {Show(w.usePose), Set(w.useFlag), After(w.chain[1], 1.0)});

    // For web 2 the burning sound plays here and again 0.5 s later in the burn list.
    std::vector<Step> fire = {Hide(w.usePose), Show(w.firePose)};
    if (w.fireSoundEarly) fire.push_back(SeObj(Sfx::WebBurns));
    fire.push_back(After(w.chain[2], 0.5));
    AddSteps(h, w.chain[1], std::move(fire));

    // The web object must stay visible here, because its animator still has to play the burning;
    // it is hidden 0.5 s later.
    std::vector<Step> burn = {SeObj(Sfx::WebBurns), Fire(w.animator, "Tap_Item08_1")};
    if (w.burnt) burn.push_back(Set(w.burnt));
    burn.push_back(After(w.chain[3], 0.5));
    AddSteps(h, w.chain[2], std::move(burn));

    // Restores the standing pose hidden at the press. `afterBurn` is empty for the webs of room
    // 11, so the insert adds nothing there.
    std::vector<Step> gone = {Hide(w.web), Hide(w.firePose), Show(w.stand)};
    gone.insert(gone.end(), w.afterBurn.begin(), w.afterBurn.end());
    AddSteps(h, w.chain[3], std::move(gone));
  }
  // The stair's follow-up belongs to no web, so it is registered once, outside the loop.
  RegisterStepHandlers(h, kStair);
}

}  // namespace kakera
