// SPDX-License-Identifier: GPL-3.0-or-later
// What the locks of rooms 1 to 4 open, and the extra buttons inside their close-ups.
#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

using namespace steps;

// clang-format off
const Step kAns01[] = {SeObj(Sfx::DoorOpens), Hide(&G::cutInAns01Door01), Hide(&G::room01doorR01), Set(&G::Flog_Room02), Set(&G::Flog_Ans01),
                       Hide(&G::room01BS_Rack02), Hide(&G::cutInUse09_Rack02), Show(&G::moveButtonRoom01_R)};
// Mirrors lock 1 on the left side of room 1. A lock that opens a room hides the door in the
// close-up and in the room, sets the room flag and the answer flag, and hides the rack with the
// new room's number both on the shelf in room 1 and in the cutInUse09 view, so the two pictures
// agree.
const Step kAns02[] = {SeObj(Sfx::DoorOpens), Hide(&G::cutInAns02Door01), Hide(&G::room01doorL01), Set(&G::Flog_Room03), Set(&G::Flog_Ans02),
                       Hide(&G::room01BS_Rack03), Hide(&G::cutInUse09_Rack03), Show(&G::moveButtonRoom01_L)};
// Opens no room, so there is no room flag, rack or move button to change; only the close-up swaps
// its door.
const Step kAns03[] = {SeObj(Sfx::LidOpens), Hide(&G::cutInAns03Door01), Show(&G::cutInAns03Door02), Set(&G::Flog_Ans03)};
// Solving the lock only uncovers the inside. Item 1 is handed over by a separate press,
// kAns04Item01.
const Step kAns04[] = {SeObj(Sfx::LidOpens), Hide(&G::cutInAns04Door01), Show(&G::cutInAns04Door02), Set(&G::Flog_Ans04)};
// The pattern for taking an item: the object leaves the close-up, its large picture appears over
// the black backdrop, and the icon changes from its _0 to its _1 look. The flag is what other
// handlers test, so icon and flag must change together.
const Step kAns04Item01[] = {Hide(&G::cutInAns04Item01), Show(&G::itemBG_Black), Show(&G::item01), Hide(&G::icon_Item01_0),
                             Show(&G::icon_Item01_1), SeUI(Ui::ItemGet), Set(&G::Flog_Item01)};
// The way down opens in two runs. The floor goes at once and the flags are set here; the ladder
// follows 0.3 s later through the handler named in After, which needs a row in the table below.
const Step kAns05[] = {Hide(&G::cutInAns05Door01), Hide(&G::room01Floor01), After("Ans05FloorOpen01", 0.3), Set(&G::Flog_Room04),
                       Set(&G::Flog_Ans05), Hide(&G::room01BS_Rack04), Hide(&G::cutInUse09_Rack04), Show(&G::moveButtonRoom01_D),
                       SeObj(Sfx::LidOpens)};
// The ladder is shown twice, in the close-up and in room 4, the lower of the two rooms it joins.
const Step kAns05FloorOpen01[] = {SeObj(Sfx::WayOpens), Show(&G::cutInAns05Hashigo01), Show(&G::room04Hashigo01)};
// Takes away the dial panel and entry screen that kPC1 and kPC1Pass1 bring up, and leaves the
// solved screen in their place.
const Step kAns06[] = {Hide(&G::cutInAns06_Button), Hide(&G::cutInAns06PCMonitor0), Show(&G::cutInAns06PCMonitor1), Set(&G::Flog_Ans06)};
// The same change for the computer that kPC3 and kPC3Pass1 switch on.
const Step kAns07[] = {Hide(&G::cutInAns07_Button), Hide(&G::cutInAns07PCMonitor0), Show(&G::cutInAns07PCMonitor1), Set(&G::Flog_Ans07)};
// Same two runs as lock 5, here from room 2 down to room 6, with rack 06.
const Step kAns08[] = {Hide(&G::cutInAns08Door01), Hide(&G::room02Floor01), After("Ans08FloorOpen01", 0.3), Set(&G::Flog_Room06),
                       Set(&G::Flog_Ans08), Hide(&G::room01BS_Rack06), Hide(&G::cutInUse09_Rack06), Show(&G::moveButtonRoom02_D),
                       SeObj(Sfx::LidOpens)};
const Step kAns08FloorOpen01[] = {SeObj(Sfx::WayOpens), Show(&G::room06Hashigo01), Show(&G::cutInAns08_Hashigo01)};
// Leaves the rack standing open and withdraws the dials and the hint button. From then on the next
// two lists shut and reopen it without touching the answer flag.
const Step kAns09[] = {Hide(&G::cutInAns09RackClose), Show(&G::cutInAns09RackOpen), Hide(&G::cutInAns09_buttons01), Set(&G::Flog_Ans09),
                       Hide(&G::Hint09Button), SeObj(Sfx::Rack)};
// The reopen button appears only with the closed rack; kAns09RackOpen01 hides it again. Change the
// two lists together.
const Step kAns09RackClose01[] = {Show(&G::cutInAns09RackClose), Hide(&G::cutInAns09RackOpen), Show(&G::cutInAns09RackOpenbutton), SeObj(Sfx::Rack)};
const Step kAns09RackOpen01[] = {Hide(&G::cutInAns09RackClose), Show(&G::cutInAns09RackOpen), Hide(&G::cutInAns09RackOpenbutton), SeObj(Sfx::Rack)};
// Unlike item 1 this one can be handed out more than once. While Flog_Item05 is set the press is
// refused and nothing after the first step runs; the first two waterings in room 9 clear the flag,
// and the next press then gives the bottle again.
const Step kAns09Item05[] = {StopIfSet(&G::Flog_Item05, Ui::Refuse), SeUI(Ui::ItemGet), Hide(&G::cutInAns09Item05), Show(&G::itemBG_Black), Show(&G::item05),
                             Hide(&G::icon_Item05_0), Show(&G::icon_Item05_1), Set(&G::Flog_Item05)};
// Leads upward, from room 3 to room 7, but otherwise follows locks 5 and 8, including the 0.3 s
// wait for the ladder.
const Step kAns10[] = {Hide(&G::cutInAns10DoorClose), Show(&G::cutInAns10DoorOpen), Hide(&G::room03Ciling01), After("Ans10CillingOpen01", 0.3),
                       Set(&G::Flog_Room07), Set(&G::Flog_Ans10), Hide(&G::room01BS_Rack07), Hide(&G::cutInUse09_Rack07),
                       Show(&G::moveButtonRoom03_U), SeObj(Sfx::LidOpens)};
const Step kAns10CillingOpen01[] = {SeObj(Sfx::WayOpens), Show(&G::cutInAns10_Hashigo01), Show(&G::room03Hashigo01)};
const Step kAns11[] = {Hide(&G::cutInAns11_BlackBoard), Show(&G::cutInHint15_BlackBoard), Set(&G::Flog_Ans11), SeObj(Sfx::WayOpens)};
// Each book opens by itself and uncovers its own half of the buttons, so the order of left and
// right does not matter.
const Step kAns12BookL[] = {Hide(&G::cutInAns12_BookL), Show(&G::cutInAns12_BookLOpen), Show(&G::cutInAns12_BookLButton), SeObj(Sfx::BookOpens)};
const Step kAns12BookR[] = {Hide(&G::cutInAns12_BookR), Show(&G::cutInAns12_BookROpen), Show(&G::cutInAns12_BookRButton), SeObj(Sfx::BookOpens)};
// Withdraws both halves of the buttons at once and puts the book with hint 8 in view.
const Step kAns12[] = {Hide(&G::cutInAns12_BookLButton), Hide(&G::cutInAns12_BookRButton), Show(&G::cutInHint08_Book), Set(&G::Flog_Ans12),
                       Hide(&G::Hint12Button), SeObj(Sfx::WayOpens)};
const Step kAns13BookL[] = {Hide(&G::cutInAns13_BookL), Show(&G::cutInAns13_BookLOpen), Show(&G::cutInAns13_BookLButton), SeObj(Sfx::BookOpens)};
const Step kAns13BookR[] = {Hide(&G::cutInAns13_BookR), Show(&G::cutInAns13_BookROpen), Show(&G::cutInAns13_BookRButton), SeObj(Sfx::BookOpens)};
// As lock 12, but the reward is the book with hint 21.
const Step kAns13[] = {Hide(&G::cutInAns13_BookLButton), Hide(&G::cutInAns13_BookRButton), Show(&G::cutInHint21_Book), Set(&G::Flog_Ans13),
                       Hide(&G::Hint13Button), SeObj(Sfx::WayOpens)};
// A door needs no ladder, so the whole change happens in one run, as with locks 1 and 2.
const Step kAns14[] = {SeObj(Sfx::DoorOpens), Hide(&G::cutInAns14DoorOpen), Hide(&G::room04doorL01), Set(&G::Flog_Room08), Set(&G::Flog_Ans14),
                       Hide(&G::room01BS_Rack08), Hide(&G::cutInUse09_Rack08), Show(&G::moveButtonRoom04_L)};
// clang-format on

const StepHandler kPuzzlesRooms01to04[] = {
    {"DelayAns01Correct", kAns01},
    {"DelayAns02Correct", kAns02},
    {"DelayAns03Correct", kAns03},
    {"DelayAns04Correct", kAns04},
    {"PushButton_Ans04Item01", kAns04Item01},
    {"DelayAns05Correct", kAns05},
    {"Ans05FloorOpen01", kAns05FloorOpen01},
    {"DelayAns06Correct", kAns06},
    {"DelayAns07Correct", kAns07},
    {"DelayAns08Correct", kAns08},
    {"Ans08FloorOpen01", kAns08FloorOpen01},
    {"DelayAns09Correct", kAns09},
    {"PushButton_Ans09RackClose01", kAns09RackClose01},
    {"PushButton_Ans09RackOpen01", kAns09RackOpen01},
    {"PushButton_Ans09Item05_1", kAns09Item05},
    {"DelayAns10Correct", kAns10},
    {"Ans10CillingOpen01", kAns10CillingOpen01},
    {"DelayAns11Correct", kAns11},
    {"PushButton_Ans12_BookLOpen01", kAns12BookL},
    {"PushButton_Ans12_BookROpen01", kAns12BookR},
    {"DelayAns12Correct", kAns12},
    {"PushButton_Ans13_BookLOpen01", kAns13BookL},
    {"PushButton_Ans13_BookROpen01", kAns13BookR},
    {"DelayAns13Correct", kAns13},
    {"DelayAns14Correct", kAns14},
};
// Follow-ups such as Ans05FloorOpen01 are found by name just like the lock handlers, so a renamed
// row must be renamed in its After step too.
void RegisterPuzzlesRooms01to04Handlers(HandlerRegistry& h) { RegisterStepHandlers(h, kPuzzlesRooms01to04); }

}  // namespace kakera
