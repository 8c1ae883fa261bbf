// Props of rooms 7 to 12 and the landings: two-look props, one-way changes, the grass of
// room 10, the gate of room 11 and its crow.
#include <string>

#include "game/Props.h"

namespace kakera {

namespace {

using namespace steps;

// clang-format off
const Step kHint18BoxOpen[] = {Hide(&G::cutInHint18_BoxClose01), Show(&G::cutInHint18_BoxOpen01), Show(&G::cutInHint18_Objects01),
                               Show(&G::room07Hint18_Obj01), Hide(&G::room07BoxOpen01), SeObj(2)};
const Step kTopRackGlass[] = {SeObj(2), Hide(&G::cutInEvent05_Glass01), Show(&G::room09Glass01), Set(&G::Flog_Event05)};
const Step kScoop[] = {Hide(&G::cutInAns26_Scoop01), Show(&G::cutInAns26_Hint27_2), SeUI(17)};
// The gate, not lock Ans29, uncovers rack 12 of the bookshelf in room 1.
const Step kGate[] = {Hide(&G::room11Gate01), Show(&G::room11Gate02), Hide(&G::room01BS_Rack12), Hide(&G::cutInUse09_Rack12), SeObj(2)};

// The crow moves on at each press; the third drives it off and fragment 16 shows.
const Step kCrow01[] = {SeObj(28), Hide(&G::room11Crow01), Show(&G::room11Crow01Move01), After("Room11CrowMove01", 0.5)};
const Step kCrowMove01[] = {SeObj(27), Show(&G::room11Crow02), Hide(&G::room11Crow01Move01)};
const Step kCrow02[] = {SeObj(28), Hide(&G::room11Crow02), Show(&G::room11Crow02Move01), After("Room11CrowMove02", 0.5)};
const Step kCrowMove02[] = {SeObj(27), Show(&G::room11Crow03), Hide(&G::room11Crow02Move01)};
const Step kCrow03[] = {SeObj(27), Clip(&G::AnimCrowOff), After("Room11Crow03Off", 0.5)};
const Step kCrow03Off[] = {SeObj(28), SeUI(18), Hide(&G::room11Crow03)};

const StepHandler kSteps[] = {
    {"PushButton_Hint18BoxOpen01", kHint18BoxOpen},
    {"PushButton_TopRackGlass01", kTopRackGlass},
    {"PushButton_Room10Scoop01", kScoop},
    {"PushButton_Room11Door01", kGate},
    {"PushButton_Room11Crow01", kCrow01},
    {"Room11CrowMove01", kCrowMove01},
    {"PushButton_Room11Crow02", kCrow02},
    {"Room11CrowMove02", kCrowMove02},
    {"PushButton_Room11Crow03", kCrow03},
};

const Toggle kToggles[] = {
    {"PushButton_TopRackLOpen01", "PushButton_TopRackLClose01", {&G::cutInEvent05_LClose01}, {&G::cutInEvent05_LOpen01}, SeObj(1)},
    {"PushButton_TopRackROpen01", "PushButton_TopRackRClose01", {&G::cutInEvent05_RClose01}, {&G::cutInEvent05_ROpen01}, SeObj(1)},
    {"PushButton_UnderRackLOpen01", "PushButton_UnderRackLClose01", {&G::cutInHint26_LClose01}, {&G::cutInHint26_LOpen01}, SeObj(1)},
    {"PushButton_UnderRackROpen01", "PushButton_UnderRackRClose01", {&G::cutInHint26_RClose01}, {&G::cutInHint26_ROpen01}, SeObj(1)},
    {"PushButton_Room08CurtainOpen", "PushButton_Room08CurtainClose", {&G::room08CurtainClose01}, {&G::room08CurtainOpen01}, SeObj(15)},
    // Where bed 2 stands is what the ghost of room 8 asks.
    {"PushButton_Room08Bed2Move", "PushButton_Room08Bed2Start", {&G::room08Bed2Start01}, {&G::room08Bed2Move01}, SeObj(12),
     &G::Flog_Event04_1},
    {"PushButton_Room08Bed1Open", "PushButton_Room08Bed1Close", {&G::room08Bed1Close01}, {&G::room08Bed1Open01}, SeUI(3),
     nullptr, &G::Flog_Item06, &G::room08Item06},
};

struct Tuft {
  SceneObject G::*grass, G::*cut;
};
const Tuft kGrass[] = {
    {&G::room10Grass01, &G::room10GrassCut01}, {&G::room10Grass02, &G::room10GrassCut02}, {&G::room10Grass03, &G::room10GrassCut03},
    {&G::room10Grass04, &G::room10GrassCut04}, {&G::room10Grass05, &G::room10GrassCut05},
};
// clang-format on

}  // namespace

void RegisterPropsRooms07to12(HandlerRegistry& h) {
  RegisterStepHandlers(h, kSteps);
  RegisterToggles(h, kToggles);
  // Pressed again while flying off, the crow goes off twice; the second time must not put back
  // fragment 16 once it was taken, or its pickup would count twice.
  h.AddFn<G>("Room11Crow03Off", [](G& g) {
    g.Run(kCrow03Off);
    if (!g.Flog_Kakera16) g.Run(std::initializer_list<Step>{Show(&G::room11Kakera16)});
  });
  for (std::size_t k = 0; k < std::size(kGrass); ++k) {
    const Tuft t = kGrass[k];
    h.AddFn<G>("PushButton_Room10Event09_0" + std::to_string(k + 1),
               [t](G& g) { g.Run(std::initializer_list<Step>{SeObj(26), Hide(t.grass), Show(t.cut)}); });
  }
}

}  // namespace kakera
