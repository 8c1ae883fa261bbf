// SPDX-License-Identifier: GPL-3.0-or-later
// Items used at their sites in room 1 (stick on the ceiling, key in the bookshelf), on the two
// ghosts (room 8, left landing 1) and on the spot of room 12, with the player's shrug where a use
// is not possible. The room-9 garden and the webs have files of their own.
#include "game/GameRegistry.h"
#include "game/Items.h"

namespace kakera {

namespace {

using namespace steps;

// clang-format off
// Room 1, ceiling hatch (item 1): the stick opens the way up to room 5.
const Step kOpenCeiling[] = {Show(&G::cutInUse01_01), SeUI(Ui::Open)};
const Step kUse01MagicalSteck01[] = {Hide(&G::cutInUse01Item01), Hide(&G::cutInUse01Door01), Show(&G::cutInUse01Door01Open),
                                     Set(&G::Flog_Room05), Hide(&G::room01BS_Rack05), Hide(&G::cutInUse09_Rack05),
                                     Show(&G::moveButtonRoom01_U), SeObj(Sfx::LidOpens), After("Use01CillingOpen01", 0.6)};
const Step kUse01CillingOpen01[] = {SeObj(Sfx::WayOpens), Hide(&G::cutInUse01Door01Open), Hide(&G::room01Ciling01), Show(&G::cutInUse01Hashigo01),
                                    Show(&G::room01Hashigo01)};

// Room 1, bookshelf door (item 9). The close-up always opens with the door shut.
const Step kOpenBookShelf[] = {Show(&G::cutInUse09_01), Show(&G::cutInUse09Door01), Hide(&G::cutInUse09Door02), SeUI(Ui::Open)};
const Step kUse09Key01_01[] = {SeObj(Sfx::KeyTurns), Hide(&G::cutInUse09_Key01), Hide(&G::cutInUse09Door01), Show(&G::cutInUse09Door02),
                               Hide(&G::Hint_Use09Button)};

// Ghost of room 8 (item 6), only once bed 2 is pushed aside.
const Step kGhost08Go[] = {Hide(&G::chara01Room08wait01), Set(&G::Flog_Event04_2), After("Use06_01", 0.3)};
const Step kGhost08Cannot[] = {Hide(&G::chara01Room08wait01), After("CantUse06_01", 0.3)};
const Step kUse06_01[] = {SeUI(Ui::Close), Show(&G::chara01Room08Use06_01), Set(&G::Flog_Use06_1), After("Use06_02", 1.0)};
const Step kUse06_02[] = {SeObj(Sfx::GhostGoes), Fire(&G::animGhost01, "GhostOFF"), Hide(&G::room08ArtOff01), Show(&G::room08ArtON01),
                          After("Use06_03", 1.2)};
const Step kUse06_03[] = {Hide(&G::room08Ghost01), Hide(&G::chara01Room08Use06_01), Show(&G::chara01Room08wait01)};
const Step kCantUse06_01[] = {Show(&G::chara01Room08Use06_02), After("CantUse06_02", 1.5)};
const Step kCantUse06_02[] = {Hide(&G::chara01Room08Use06_02), Show(&G::chara01Room08wait01)};

// Ghost of left landing 1 (item 6): gone, the stair down to landing 2 appears.
const Step kOutSideLUse06_01[] = {SeUI(Ui::Close), Show(&G::chara01OutSideLUse06), Set(&G::Flog_Use06_2), After("OutSideLUse06_02", 1.0)};
const Step kOutSideLUse06_02[] = {SeObj(Sfx::GhostGoes), Fire(&G::animGhost02, "GhostOFF"), Clip(&G::AnimHashigoOn3), Set(&G::Flog_OutSideL2),
                                  Show(&G::moveButtonOutSideL01_D), After("OutSideLUse06_03", 1.2)};
const Step kOutSideLUse06_03[] = {Hide(&G::outSideL01_Ghost01), Hide(&G::outSideL01_StairB01), Hide(&G::chara01OutSideLUse06),
                                  Show(&G::chara01OutSideL1wait01)};

// Spot of room 12 (item 7). Without the item the player shrugs and the spot comes back; the
// switch-panel opener uses the same shrug.
const Step kRoom12Use07_01[] = {SeUI(Ui::ScoopClick), Show(&G::chara01Room12Use07_01), Show(&G::room12Item07), Hide(&G::room12Use07),
                                Set(&G::Flog_Use07), After("Room12Use07_02", 1.2)};
const Step kRoom12Use07_02[] = {Hide(&G::chara01Room12Use07_01), Show(&G::chara01Room12wait01), Show(&G::room12Kakera18)};
const Step kRoom12CantUse07_01[] = {Hide(&G::room12Use07), Show(&G::chara01Room12Use07_02), After("Room12CantUse07_02", 1.2)};
const Step kRoom12CantUse07_02[] = {Hide(&G::chara01Room12Use07_02), Show(&G::chara01Room12wait01), Show(&G::room12Use07)};
// clang-format on

const StepHandler kItemUses[] = {
    {"PushButton_Room01Ciling01", kOpenCeiling},
    {"Use01MagicalSteck01", kUse01MagicalSteck01},
    {"Use01CillingOpen01", kUse01CillingOpen01},
    {"PushButton_Room01BookShelf01", kOpenBookShelf},
    {"Use09Key01_01", kUse09Key01_01},
    {"Use06_01", kUse06_01},
    {"Use06_02", kUse06_02},
    {"Use06_03", kUse06_03},
    {"CantUse06_01", kCantUse06_01},
    {"CantUse06_02", kCantUse06_02},
    {"OutSideLUse06_01", kOutSideLUse06_01},
    {"OutSideLUse06_02", kOutSideLUse06_02},
    {"OutSideLUse06_03", kOutSideLUse06_03},
    {"Room12Use07_01", kRoom12Use07_01},
    {"Room12Use07_02", kRoom12Use07_02},
    {"Room12CantUse07_01", kRoom12CantUse07_01},
    {"Room12CantUse07_02", kRoom12CantUse07_02},
};

}  // namespace

void RegisterItemUseHandlers(HandlerRegistry& h) {
  RegisterStepHandlers(h, kItemUses);
  AddGuarded(h, "PushButton_Use01Button01", &G::Flog_Item01,
             {Show(&G::cutInUse01Item01), Set(&G::Flog_Use01), After("Use01MagicalSteck01", 0.6)});
  AddGuarded(h, "PushButtonUse09Button01", &G::Flog_Item09,
             {Show(&G::cutInUse09_Key01), Set(&G::Flog_Use09), After("Use09Key01_01", 1.0)});
  h.AddFn<G>("PushButton_Room08Goust01", [](G& g) {
    if (!g.Flog_Item06) g.Run(kRefuse);
    else g.Run(g.Flog_Event04_1 ? std::span<const Step>(kGhost08Go) : kGhost08Cannot);
  });
  AddGuarded(h, "PushButton_OutSideL1_Use06", &G::Flog_Item06,
             {Hide(&G::chara01OutSideL1wait01), After("OutSideLUse06_01", 0.2)});
  // No sound at the press: either branch answers 0.3 s later.
  h.AddFn<G>("PushButton_Room12Item07", [](G& g) {
    g.Run(std::initializer_list<Step>{Hide(&G::chara01Room12wait01),
                                      After(g.Flog_Item07 ? "Room12Use07_01" : "Room12CantUse07_01", 0.3)});
  });
}

}  // namespace kakera
