// SPDX-License-Identifier: GPL-3.0-or-later
// Props that change for good at one press: the computers of room 2, the bag of room 6, the box
// of room 7, the glass of the top rack, the scoop of room 10, the gate of room 11, and the
// fragments that a press uncovers (air conditioner of room 2, rack of room 3).
#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

namespace {

using namespace steps;

// clang-format off

// Computers: switching on is for good; the entry screens show the dial panels again each visit.
const Step kPC1[] = {Hide(&G::cutInAns06PCButton1), Show(&G::cutInAns06PC1ON), Show(&G::cutInAns06PCMonitor0), SeObj(Sfx::PcOn)};
const Step kPC1Pass1[] = {Show(&G::cutInAns06_Button), SeUI(Ui::View)};
const Step kPC2[] = {Hide(&G::cutInAns06PCButton2), Show(&G::cutInAns06PC2ON), Show(&G::cutInAns06PCMonitor2), SeObj(Sfx::PcOn)};
const Step kPC3[] = {Show(&G::cutInAns07PCMonitor0), Hide(&G::cutInAns07PCButton1), Show(&G::cutInAns07PC3ON), SeObj(Sfx::PcOn)};
const Step kPC3Pass1[] = {Show(&G::cutInAns07_Button), SeUI(Ui::View)};
const Step kPC4[] = {Hide(&G::cutInAns07PCButton2), Show(&G::cutInAns07PC4ON), Show(&G::cutInAns07PCMonitor2), SeObj(Sfx::PcOn)};

const Step kBag[] = {Hide(&G::room06Bag01), Show(&G::room06Kakera05), SeObj(Sfx::Bag)};

const Step kHint18BoxOpen[] = {Hide(&G::cutInHint18_BoxClose01), Show(&G::cutInHint18_BoxOpen01), Show(&G::cutInHint18_Objects01),
                               Show(&G::room07Hint18_Obj01), Hide(&G::room07BoxOpen01), SeObj(Sfx::WayOpens)};
const Step kTopRackGlass[] = {SeObj(Sfx::WayOpens), Hide(&G::cutInEvent05_Glass01), Show(&G::room09Glass01), Set(&G::Flog_Event05)};
const Step kScoop[] = {Hide(&G::cutInAns26_Scoop01), Show(&G::cutInAns26_Hint27_2), SeUI(Ui::ScoopClick)};
// The gate, not lock Ans29, uncovers rack 12 of the bookshelf in room 1.
const Step kGate[] = {Hide(&G::room11Gate01), Show(&G::room11Gate02), Hide(&G::room01BS_Rack12), Hide(&G::cutInUse09_Rack12), SeObj(Sfx::WayOpens)};

const StepHandler kSteps[] = {
    {"PushButton_Room02PC1", kPC1},
    {"PushButton_Room02PC1Pass1", kPC1Pass1},
    {"PushButton_Room02PC2", kPC2},
    {"PushButton_Room02PC3", kPC3},
    {"PushButton_Room02PC3Pass1", kPC3Pass1},
    {"PushButton_Room02PC4", kPC4},
    {"PushButton_Room06Bag01", kBag},
    {"PushButton_Hint18BoxOpen01", kHint18BoxOpen},
    {"PushButton_TopRackGlass01", kTopRackGlass},
    {"PushButton_Room10Scoop01", kScoop},
    {"PushButton_Room11Door01", kGate},
};
// clang-format on

// A fragment shows again on every press until it is taken; then the press is refused.
const Step kAirConTaken[] = {Hide(&G::room02Kakera09), SeUI(Ui::Refuse)};
const Step kAirConReveal[] = {SeObj(Sfx::LidOpens), Show(&G::room02Kakera09)};
const Step kRefuse[] = {SeUI(Ui::Refuse)};

}  // namespace

void RegisterPropChangeHandlers(HandlerRegistry& h) {
  RegisterStepHandlers(h, kSteps);
  h.AddFn<G>("PushButton_Room02AirCon01",
             [](G& g) { g.Run(g.Flog_Kakera09 ? std::span<const Step>(kAirConTaken) : kAirConReveal); });
  h.AddFn<G>("PushButton_Kakera02Rack01", [](G& g) {
    if (g.Flog_Kakera02) return g.Run(kRefuse);
    g.Run(std::initializer_list<Step>{Show(&G::room03Kakera02)});
    g.FireOn(g.Kakera02Drop01, "Kakera02Drop");
    g.Run(std::initializer_list<Step>{SeObj(Sfx::FragmentDrops)});
  });
}

}  // namespace kakera
