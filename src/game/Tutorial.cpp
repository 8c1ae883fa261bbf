// SPDX-License-Identifier: GPL-3.0-or-later
// The picture-book introduction of a new game: two page turns, the hero appears, or a skip.
#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

namespace {

using namespace steps;

// clang-format off
const Step kBook01[] = {Hide(&G::tutorial_Book01), Show(&G::tutorial_Book02), After("Tutorial_Book03", 1), SeUI(Ui::Click)};
// Runs one second after the tap on page one; page two has no button step of its own and gives way
// by itself.
const Step kBook03Shown[] = {Hide(&G::tutorial_Book02), Show(&G::tutorial_Book03), Set(&G::Flog_Tutorial01)};
// The tap on page three starts the ending: 1.5 s to kChara01_02, then 1.9 s to kChara01_03, so
// play begins 3.4 s after it.
const Step kBook03[] = {Hide(&G::tutorial_Book03), Show(&G::tutorial_Book04), Show(&G::tutorial_Chara01_01),
                        After("Tutorial_Chara01_02", 1.5), SeUI(Ui::Click)};
const Step kChara01_02[] = {Show(&G::tutorial_Chara01_02), Hide(&G::tutorial_Book04), Hide(&G::tutorial_Chara01_01),
                            Clip(&G::AnimTutoriaruBGOff), After("Tutorial_Chara01_03", 1.9)};
// Hands the room over to the player. Flog_Tutorial02 is also what BlackInOff tests at scene start
// to show the move button and the upper bar again.
const Step kChara01_03[] = {SeUI(Ui::Chime), Hide(&G::tutorial_Chara01_02), Show(&G::chara01Room01wait01), Hide(&G::tutorial_BG01),
                            Hide(&G::tutorial01), Show(&G::upperUI), Show(&G::moveButtonRoom01), Set(&G::Flog_Tutorial02),
                            Set(&G::Flog_Character01), Hide(&G::room01BS_Rack01), Hide(&G::tutoSkip01)};
// Hides whichever page is up, since the skip can come at different points of the book, and removes
// its own button. The room itself is handed over one second later by kSkipStart.
const Step kSkip[] = {SeUI(Ui::Chime), After("TutorialSkipStart", 1), Clip(&G::AnimTutoriaruBGOff), Hide(&G::tutorial_Book01),
                      Hide(&G::tutorial_Book02), Hide(&G::tutorial_Book03), Hide(&G::tutorial_Book04),
                      Hide(&G::tutorial_Chara01_01), Hide(&G::tutoSkip01)};
// The skip's end also sets the page-three flag, which the normal path set on the way.
const Step kSkipStart[] = {Hide(&G::tutorial_Chara01_02), Show(&G::chara01Room01wait01), Hide(&G::tutorial_BG01),
                           Hide(&G::tutorial01), Show(&G::upperUI), Show(&G::moveButtonRoom01), Set(&G::Flog_Tutorial01),
                           Set(&G::Flog_Tutorial02), Set(&G::Flog_Character01), Hide(&G::room01BS_Rack01)};
// clang-format on

const StepHandler kTutorial[] = {
    {"PushButton_Tutorial_Book01", kBook01}, {"Tutorial_Book03", kBook03Shown},
    {"PushButton_Tutorial_Book03", kBook03}, {"Tutorial_Chara01_02", kChara01_02},
    {"Tutorial_Chara01_03", kChara01_03},    {"PushButton_TutorialSkip01", kSkip},
    {"TutorialSkipStart", kSkipStart},
};

}  // namespace

// The names in kTutorial must match the After steps above letter for letter, as the chain is
// linked by name alone.
void RegisterTutorialHandlers(HandlerRegistry& h) { RegisterStepHandlers(h, kTutorial); }

}  // namespace kakera
