// SPDX-License-Identifier: GPL-3.0-or-later
// Props that take several presses: the two boxes of room 5, the seven objects of room 6, the
// grass of room 10 and the crow of room 11.
#include <string>

#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

namespace {

using namespace steps;

// clang-format off

// Room 5: the left box opens freely, the right one after its lock.
const Step kHint16BoxL[] = {SeObj(Sfx::BoxOpens), Hide(&G::cutInHint16_BoxL02), Show(&G::cutInHint16_BoxL02Open), Hide(&G::room05BoxL01),
                            Show(&G::room05BoxLOpen01), SeObj(Sfx::WayOpens)};
const Step kBoxL2Off[] = {Clip(&G::AnimLBoxOff), SeObj(Sfx::BoxOpens), Set(&G::Flog_Event01_01), After("Room05BoxL2Off", 0.5)};
const Step kBoxL2Gone[] = {Hide(&G::room05BoxLOpen02), Show(&G::room05BoxLButton01)};
const Step kEvent01[] = {SeObj(Sfx::BoxOpens), Hide(&G::room05BoxR02), Show(&G::room05BoxROpen02)};
const Step kBoxR2Off[] = {Clip(&G::AnimRBoxOff), SeObj(Sfx::BoxOpens), Set(&G::Flog_Event01_02), After("Room05BoxR2Off", 0.5)};
const Step kBoxR2Gone[] = {Hide(&G::room05BoxROpen02), Show(&G::room05BoxRButton01)};

// Room 6: once all seven objects are changed the suitcase shuts, then stands up with fragment 11.
const Step kEventEnd[] = {SeUI(Ui::Chime), Hide(&G::room06CarryOpen01), Show(&G::room06CarryClose01), After("EventHint0304", 0.4)};
const Step kEventHint0304[] = {SeObj(Sfx::BoxOpens), Hide(&G::room06CarryClose01), Show(&G::room06CarryStand01)};

// The crow moves on at each press; the third drives it off and fragment 16 shows.
const Step kCrow01[] = {SeObj(Sfx::CrowCaws), Hide(&G::room11Crow01), Show(&G::room11Crow01Move01), After("Room11CrowMove01", 0.5)};
const Step kCrowMove01[] = {SeObj(Sfx::CrowHops), Show(&G::room11Crow02), Hide(&G::room11Crow01Move01)};
const Step kCrow02[] = {SeObj(Sfx::CrowCaws), Hide(&G::room11Crow02), Show(&G::room11Crow02Move01), After("Room11CrowMove02", 0.5)};
const Step kCrowMove02[] = {SeObj(Sfx::CrowHops), Show(&G::room11Crow03), Hide(&G::room11Crow02Move01)};
const Step kCrow03[] = {SeObj(Sfx::CrowHops), Clip(&G::AnimCrowOff), After("Room11Crow03Off", 0.5)};
const Step kCrow03Off[] = {SeObj(Sfx::CrowCaws), SeUI(Ui::StoneClick), Hide(&G::room11Crow03)};

const StepHandler kSteps[] = {
    {"PushButton_Hint16BoxL01", kHint16BoxL},
    {"PushButton_Room05BoxL2Off", kBoxL2Off},
    {"Room05BoxL2Off", kBoxL2Gone},
    {"PushButton_Room05Event01", kEvent01},
    {"PushButton_Room05BoxR2Off", kBoxR2Off},
    {"Room05BoxR2Off", kBoxR2Gone},
    {"PushButton_Room11Crow01", kCrow01},
    {"Room11CrowMove01", kCrowMove01},
    {"PushButton_Room11Crow02", kCrow02},
    {"Room11CrowMove02", kCrowMove02},
    {"PushButton_Room11Crow03", kCrow03},
};

struct EventObject {
  const char* handler;
  SceneObject G::*before, G::*after;
  bool G::*changed;
};
const EventObject kRoom06Objects[] = {
    {"PushButton_Room06Clock01", &G::room06Clock01, &G::room06Clock02, &G::Flog_Ev2_1},
    {"PushButton_Room06Map01", &G::room06Map01, &G::room06Map02, &G::Flog_Ev2_2},
    {"PushButton_Room06Box01", &G::room06Box01, &G::room06Box02, &G::Flog_Ev2_3},
    {"PushButton_Room06Books01", &G::room06Books01, &G::room06Books02, &G::Flog_Ev2_4},
    {"PushButton_Room06CapL01", &G::room06CapL01, &G::room06CapL02, &G::Flog_Ev2_5},
    {"PushButton_Room06CapR01", &G::room06CapR01, &G::room06CapR02, &G::Flog_Ev2_6},
    {"PushButton_Room06Camera01", &G::room06Camera01, &G::room06Camera02, &G::Flog_Ev2_7},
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

void RegisterPropEventHandlers(HandlerRegistry& h) {
  RegisterStepHandlers(h, kSteps);
  for (const EventObject& o : kRoom06Objects)
    h.AddFn<G>(o.handler, [o](G& g) {
      g.Run(std::initializer_list<Step>{Hide(o.before), Show(o.after), Set(o.changed), After("Room06EventEnd", 0.5),
                                        SeUI(Ui::Close)});
    });
  // Every press checks again, so two presses within 0.5 s may complete the event twice.
  h.AddFn<G>("Room06EventEnd", [](G& g) {
    for (const EventObject& o : kRoom06Objects)
      if (!(g.*o.changed)) return;
    g.Run(kEventEnd);
  });
  // A completion that comes twice must not put back fragment 11 once it was taken: each pickup
  // counts, so a second one would count it twice.
  h.AddFn<G>("EventHint0304", [](G& g) {
    g.Run(kEventHint0304);
    if (!g.Flog_Kakera11) g.Run(std::initializer_list<Step>{Show(&G::room06Kakera11)});
    g.Run(std::initializer_list<Step>{Set(&G::Flog_Event02)});
  });
  for (std::size_t k = 0; k < std::size(kGrass); ++k) {
    const Tuft t = kGrass[k];
    h.AddFn<G>("PushButton_Room10Event09_0" + std::to_string(k + 1), [t](G& g) {
      g.Run(std::initializer_list<Step>{SeObj(Sfx::GrassCut), Hide(t.grass), Show(t.cut)});
    });
  }
  // Pressed again while flying off, the crow goes off twice; the second time must not put back
  // fragment 16 once it was taken, or its pickup would count twice.
  h.AddFn<G>("Room11Crow03Off", [](G& g) {
    g.Run(kCrow03Off);
    if (!g.Flog_Kakera16) g.Run(std::initializer_list<Step>{Show(&G::room11Kakera16)});
  });
}

}  // namespace kakera
