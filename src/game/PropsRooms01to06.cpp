// Props of rooms 1 to 6: the bookshelf close-up, two-look props, the computers of room 2, the
// fragment reveals, the boxes of room 5 and the seven-object event of room 6.
#include "game/GameRegistry.h"
#include "game/Props.h"

namespace kakera {

namespace {

using namespace steps;

// clang-format off

// Computers: switching on is for good; the entry screens show the dial panels again each visit.
const Step kPC1[] = {Hide(&G::cutInAns06PCButton1), Show(&G::cutInAns06PC1ON), Show(&G::cutInAns06PCMonitor0), SeObj(5)};
const Step kPC1Pass1[] = {Show(&G::cutInAns06_Button), SeUI(2)};
const Step kPC2[] = {Hide(&G::cutInAns06PCButton2), Show(&G::cutInAns06PC2ON), Show(&G::cutInAns06PCMonitor2), SeObj(5)};
const Step kPC3[] = {Show(&G::cutInAns07PCMonitor0), Hide(&G::cutInAns07PCButton1), Show(&G::cutInAns07PC3ON), SeObj(5)};
const Step kPC3Pass1[] = {Show(&G::cutInAns07_Button), SeUI(2)};
const Step kPC4[] = {Hide(&G::cutInAns07PCButton2), Show(&G::cutInAns07PC4ON), Show(&G::cutInAns07PCMonitor2), SeObj(5)};

const Step kBag[] = {Hide(&G::room06Bag01), Show(&G::room06Kakera05), SeObj(14)};

// Room 5: the left box opens freely, the right one after its lock.
const Step kHint16BoxL[] = {SeObj(13), Hide(&G::cutInHint16_BoxL02), Show(&G::cutInHint16_BoxL02Open), Hide(&G::room05BoxL01),
                            Show(&G::room05BoxLOpen01), SeObj(2)};
const Step kBoxL2Off[] = {Clip(&G::AnimLBoxOff), SeObj(13), Set(&G::Flog_Event01_01), After("Room05BoxL2Off", 0.5)};
const Step kBoxL2Gone[] = {Hide(&G::room05BoxLOpen02), Show(&G::room05BoxLButton01)};
const Step kEvent01[] = {SeObj(13), Hide(&G::room05BoxR02), Show(&G::room05BoxROpen02)};
const Step kBoxR2Off[] = {Clip(&G::AnimRBoxOff), SeObj(13), Set(&G::Flog_Event01_02), After("Room05BoxR2Off", 0.5)};
const Step kBoxR2Gone[] = {Hide(&G::room05BoxROpen02), Show(&G::room05BoxRButton01)};

// Room 6: once all seven objects are changed the suitcase shuts, then stands up with fragment 11.
const Step kEventEnd[] = {SeUI(6), Hide(&G::room06CarryOpen01), Show(&G::room06CarryClose01), After("EventHint0304", 0.4)};
const Step kEventHint0304[] = {SeObj(13), Hide(&G::room06CarryClose01), Show(&G::room06CarryStand01)};

const StepHandler kSteps[] = {
    {"PushButton_Room02PC1", kPC1},
    {"PushButton_Room02PC1Pass1", kPC1Pass1},
    {"PushButton_Room02PC2", kPC2},
    {"PushButton_Room02PC3", kPC3},
    {"PushButton_Room02PC3Pass1", kPC3Pass1},
    {"PushButton_Room02PC4", kPC4},
    {"PushButton_Room06Bag01", kBag},
    {"PushButton_Hint16BoxL01", kHint16BoxL},
    {"PushButton_Room05BoxL2Off", kBoxL2Off},
    {"Room05BoxL2Off", kBoxL2Gone},
    {"PushButton_Room05Event01", kEvent01},
    {"PushButton_Room05BoxR2Off", kBoxR2Off},
    {"Room05BoxR2Off", kBoxR2Gone},
};

const Toggle kToggles[] = {
    {"PushButton_Room02Blind1_1", "PushButton_Room02Blind1_2", {&G::cutInAns06Blinb1_1}, {&G::cutInAns06Blinb1_2}, SeObj(6)},
    {"PushButton_Room02Blind2_1", "PushButton_Room02Blind2_2", {&G::cutInAns06Blinb2_1}, {&G::cutInAns06Blinb2_2}, SeObj(6)},
    {"PushButton_Room02Blind3_1", "PushButton_Room02Blind3_2", {&G::cutInAns06Blinb3_1}, {&G::cutInAns06Blinb3_2}, SeObj(6)},
    {"PushButton_Hint04LLight_ON01", "PushButton_Hint04LLight_OFF01", {}, {&G::cutInHint04LLightON, &G::cutInHint04ArtLON}, SeUI(11)},
    {"PushButton_Hint04RLight_ON01", "PushButton_Hint04RLightOFF01", {}, {&G::cutInHint04RLightON, &G::cutInHint04ArtRON}, SeUI(11)},
    {"PushButton_Item05_RefrigOpen01", "PushButton_Item05_RefrigClose01", {&G::cutInAns09RefrigClose}, {&G::cutInAns09RefrigOpen}, SeObj(8)},
    {"PushButton_Hint11_LWinOpen01", "PushButton_Hint11_LWinClose01", {&G::cutInHint11WindowLClose, &G::cutInHint11WinLOpneButton},
     {&G::cutInHint11WindowLOpne}, SeObj(9)},
    {"PushButton_Hint11_RWinOpen01", "PushButton_Hint11_RWinClose01", {&G::cutInHint11WindowRClose, &G::cutInHint11WinROpneButton},
     {&G::cutInHint11WindowROpne}, SeObj(9)},
    {"PushButton_Kakera03_ChairOpen01", "PushButton_Kakera03_ChairClose01", {&G::cutInKakera03_Chair01}, {&G::cutInKakera03_Chair02}, SeObj(12)},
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
// clang-format on

// A fragment shows again on every press until it is taken; then the press is refused.
const Step kAirConTaken[] = {Hide(&G::room02Kakera09), SeUI(5)};
const Step kAirConReveal[] = {SeObj(1), Show(&G::room02Kakera09)};
const Step kRefuse[] = {SeUI(5)};

}  // namespace

void RegisterPropHandlers(HandlerRegistry& h) {
  RegisterStepHandlers(h, kSteps);
  RegisterToggles(h, kToggles);
  for (const EventObject& o : kRoom06Objects)
    h.AddFn<G>(o.handler, [o](G& g) {
      g.Run(std::initializer_list<Step>{Hide(o.before), Show(o.after), Set(o.changed), After("Room06EventEnd", 0.5), SeUI(3)});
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
  h.AddFn<G>("PushButton_Room02AirCon01",
             [](G& g) { g.Run(g.Flog_Kakera09 ? std::span<const Step>(kAirConTaken) : kAirConReveal); });
  h.AddFn<G>("PushButton_Kakera02Rack01", [](G& g) {
    if (g.Flog_Kakera02) return g.Run(kRefuse);
    g.Run(std::initializer_list<Step>{Show(&G::room03Kakera02)});
    g.FireOn(g.Kakera02Drop01, "Kakera02Drop");
    g.Run(std::initializer_list<Step>{SeObj(10)});
  });
  RegisterPropsRooms07to12(h);
}

}  // namespace kakera
