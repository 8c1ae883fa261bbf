// SPDX-License-Identifier: GPL-3.0-or-later
// What the locks of rooms 5 to 12 and the landings open, with their hand-outs and follow-ups.
#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

using namespace steps;

// clang-format off
const Step kAns15[] = {SeObj(Sfx::LidOpens), Hide(&G::cutInAns15_TVRack01), Show(&G::cutInAns15_TVRack02), Show(&G::cutInAns15_Hint19),
                       Show(&G::room05Souvenir01), Set(&G::Flog_Ans15), SeObj(Sfx::WayOpens)};
// Opens the right box in the close-up and in room 5 together. Its left neighbour opens without a
// lock in kHint16BoxL.
const Step kAns16[] = {SeObj(Sfx::BoxOpens), Hide(&G::cutInAns16_BoxR02), Show(&G::cutInAns16_BoxR02Open), Hide(&G::room05BoxR01),
                       Show(&G::room05BoxROpen01), Set(&G::Flog_Ans16)};
// Right door of room 5 to room 9, with the same set of changes as the doors of room 1.
const Step kAns17[] = {SeObj(Sfx::DoorOpens), Hide(&G::room05doorR01), Hide(&G::cutInAns17_Door01), Set(&G::Flog_Room09), Set(&G::Flog_Ans17),
                       Hide(&G::room01BS_Rack09), Hide(&G::cutInUse09_Rack09), Show(&G::moveButtonRoom05_R)};
// Leads out of the side window to right landing 1. Landings have their own OutSide flags and no
// rack on the bookshelf, so none is hidden here.
const Step kAns18[] = {Hide(&G::cutInAns18_Door01), Show(&G::cutInAns18_Door02), Hide(&G::room06SideWind01), Show(&G::room06SideWindOpen01),
                       Set(&G::Flog_OutSideR1), Set(&G::Flog_Ans18), Show(&G::moveButtonRoom06_R), SeObj(Sfx::WayOpens)};
// Sets no flag: opening the box does not yet count as solving lock 19. That happens in
// kAns19Item02.
const Step kAns19[] = {Hide(&G::cutInAns19_BoxClose01), Show(&G::cutInAns19_BoxOpen01), SeObj(Sfx::LidOpens)};
// Flog_Ans19 is set together with Flog_Item02, so the lock counts as solved only once the item has
// been taken.
const Step kAns19Item02[] = {SeUI(Ui::ItemGet), Hide(&G::cutInAns19_Item02), Show(&G::itemBG_Black), Show(&G::item02), Hide(&G::icon_Item02_0),
                             Show(&G::icon_Item02_1), Set(&G::Flog_Item02), Set(&G::Flog_Ans19)};
// The left-hand counterpart of lock 18, from the window of room 7 to left landing 1.
const Step kAns20[] = {Hide(&G::cutInAns20_Door01), Show(&G::cutInAns20_Door02), Hide(&G::room07SideWind01), Show(&G::room07SideWindOpen01),
                       Set(&G::Flog_OutSideL1), Set(&G::Flog_Ans20), Show(&G::moveButtonRoom07_L), SeObj(Sfx::WayOpens)};
const Step kAns21[] = {SeObj(Sfx::LidOpens), Hide(&G::cutInAns21_TableClose01), Show(&G::cutInAns21_TableOpen01), Set(&G::Flog_Ans21)};
// Floor of room 8 down to room 10; the ladder follows after 0.3 s as with lock 5.
const Step kAns22[] = {SeObj(Sfx::LidOpens), Hide(&G::cutInAns22_Door01), Hide(&G::room08DoorD01), After("Ans22FloorOpen01", 0.3), Set(&G::Flog_Room10),
                       Set(&G::Flog_Ans22), Hide(&G::room01BS_Rack10), Hide(&G::cutInUse09_Rack10), Show(&G::moveButtonRoom08_D)};
// Besides the ladder, this late run also brings up the Use09 hint button.
const Step kAns22FloorOpen01[] = {SeObj(Sfx::WayOpens), Show(&G::cutInAns22_Hashigo01), Show(&G::room10WallHashigo01), Show(&G::Hint_Use09Button)};
// One half of lock 23. Its flag is set in this first run, 0.3 s before Hint23Off tests it: 0.2 s
// to the item, then 0.1 s more.
const Step kAns23Y[] = {SeObj(Sfx::SuitcaseOpens), Hide(&G::cutInAns23_YCarryClose01), Show(&G::cutInAns23_YCarryOpen01), After("Ans23_Item03", 0.2),
                        Set(&G::Flog_Ans23_1)};
// The item comes without a press, straight after its suitcase opens. Booking Hint23Off from both
// item lists lets the halves be solved in either order.
const Step kAns23Item03[] = {After("Hint23Off", 0.1), SeUI(Ui::ItemGet), Show(&G::itemBG_Black), Show(&G::item03), Hide(&G::icon_Item03_0),
                             Show(&G::icon_Item03_1), Set(&G::Flog_Item03)};
// The other half, with its own flag and item 4.
const Step kAns23R[] = {SeObj(Sfx::SuitcaseOpens), Hide(&G::cutInAns23_RCarryClose01), Show(&G::cutInAns23_RCarryOpen01), After("Ans23_Item04", 0.2),
                        Set(&G::Flog_Ans23_2)};
const Step kAns23Item04[] = {After("Hint23Off", 0.1), SeUI(Ui::ItemGet), Show(&G::itemBG_Black), Show(&G::item04), Hide(&G::icon_Item04_0),
                             Show(&G::icon_Item04_1), Set(&G::Flog_Item04)};
// Runs after each half, but gets past both stops only when both are solved. With only the Y half
// done, the second stop ends the run and the hint button stays; the run after the R half then
// hides it.
const Step kHint23Off[] = {StopIfClear(&G::Flog_Ans23_1), StopIfClear(&G::Flog_Ans23_2), Hide(&G::Hint23Button)};
// Right landing 2 up to landing 3. The move button is shown on the landing and also inside the
// close-up, so the player can go on from either.
const Step kAns24[] = {SeObj(Sfx::WayOpens), Hide(&G::cutInAns24_Board01), Clip(&G::AnimHashigoOn2), Hide(&G::outSideR02_StairB01),
                       Set(&G::Flog_OutSideR3), Set(&G::Flog_Ans24), Show(&G::moveButtonOutSideR02_U), Show(&G::cutInAns24_MoveUpButton01)};
// The left side works alike but leads down, so it uses the downward buttons.
const Step kAns25[] = {SeObj(Sfx::WayOpens), Hide(&G::cutInAns25_Board01), Clip(&G::AnimHashigoOn4), Hide(&G::outSideL02_StairB01),
                       Set(&G::Flog_OutSideL3), Set(&G::Flog_Ans25), Show(&G::moveButtonOutSideL02_D), Show(&G::cutInAns25_MoveDownButton01)};
// Gives only the first part of hint 27; the second comes from the scoop in kScoop.
const Step kAns26[] = {Hide(&G::cutInAns26_Buttons), Show(&G::cutInAns26_Hint27_1), Set(&G::Flog_Ans26), SeObj(Sfx::WayOpens)};
// Right door of room 10 to room 11, with rack 11.
const Step kAns27[] = {SeObj(Sfx::DoorOpens), Hide(&G::cutInAns27_Door01), Set(&G::Flog_Room11), Set(&G::Flog_Ans27), Hide(&G::room01BS_Rack11),
                       Hide(&G::cutInUse09_Rack11), Hide(&G::room10Door01), Show(&G::moveButtonRoom10_R)};
// The statue must stay visible while its clip plays, so hiding it waits 0.4 s for Ans28JizoOff.
// The gate button and the flag do not wait.
const Step kAns28[] = {Clip(&G::AnimJizoOff), After("Ans28JizoOff", 0.4), Show(&G::room11GateButton01), Set(&G::Flog_Ans28), SeObj(Sfx::WayOpens)};
const Step kAns28JizoOff[] = {Hide(&G::cutInAns28_Jizo01), Hide(&G::room11Jizo01)};
// Only GateDoor02 goes at once; the other door and the one in the room follow after 0.5 s. Rack 12
// is left alone here because kGate has already the task of hiding it.
const Step kAns29[] = {SeObj(Sfx::DoorOpens), After("Ans29DoorOpen", 0.5), Hide(&G::cutInAns29_GateDoor02), Set(&G::Flog_Room12), Set(&G::Flog_Ans29),
                       Show(&G::moveButtonRoom11_R)};
const Step kAns29DoorOpen[] = {Hide(&G::cutInAns29_GateDoor01), Hide(&G::room11Door01)};
// Opens no way on, so it only swaps the close-up, sets its flag and withdraws the hint button.
const Step kAns30[] = {SeObj(Sfx::LidOpens), Hide(&G::cutInAns30_Close01), Show(&G::cutInAns30_Open01), Set(&G::Flog_Ans30), Hide(&G::Hint30Button)};
// clang-format on

const StepHandler kPuzzlesRooms05to12[] = {
    {"DelayAns15Correct", kAns15},     {"DelayAns16Correct", kAns16},
    {"DelayAns17Correct", kAns17},     {"DelayAns18Correct", kAns18},
    {"DelayAns19Correct", kAns19},     {"PushButton_Ans19_Item02", kAns19Item02},
    {"DelayAns20Correct", kAns20},     {"DelayAns21Correct", kAns21},
    {"DelayAns22Correct", kAns22},     {"Ans22FloorOpen01", kAns22FloorOpen01},
    {"DelayAns23YCorrect", kAns23Y},   {"Ans23_Item03", kAns23Item03},
    {"DelayAns23RCorrect", kAns23R},   {"Ans23_Item04", kAns23Item04},
    {"Hint23Off", kHint23Off},         {"DelayAns24Correct", kAns24},
    {"DelayAns25Correct", kAns25},     {"DelayAns26Correct", kAns26},
    {"DelayAns27Correct", kAns27},     {"DelayAns28Correct", kAns28},
    {"Ans28JizoOff", kAns28JizoOff},   {"DelayAns29Correct", kAns29},
    {"Ans29DoorOpen", kAns29DoorOpen}, {"DelayAns30Correct", kAns30},
};
// The table holds the delayed follow-ups as well as the locks; the names in After must match its
// rows exactly.
void RegisterPuzzlesRooms05to12Handlers(HandlerRegistry& h) { RegisterStepHandlers(h, kPuzzlesRooms05to12); }

}  // namespace kakera
