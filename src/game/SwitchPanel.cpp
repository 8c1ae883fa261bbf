// SPDX-License-Identifier: GPL-3.0-or-later
// The nine-switch panel of room 12: flip switches, test the pattern, confirm, open the box.
#include <string>

#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

namespace {

using namespace steps;

// Ties one switch's flag to its two pictures through member pointers, so the handlers can be built
// in a loop.
struct Switch {
  bool G::*on;
  SceneObject G::*offLook, G::*onLook;
};
#define SW(i) \
  { &G::A31_##i, &G::Ans31_Button##i##_OFF, &G::Ans31_Button##i##_ON }
const Switch kSwitches[] = {SW(1), SW(2), SW(3), SW(4), SW(5), SW(6), SW(7), SW(8), SW(9)};
#undef SW
// Index 0 is switch 1, so the box wants switches 2, 4 and 9 on and the other six off.
constexpr bool kPattern[] = {false, true, false, true, false, false, false, false, true};

// Compares all nine flags, so one switch too many on fails just as one missing does.
bool PatternHolds(const G& g) {
  for (std::size_t i = 0; i < std::size(kSwitches); ++i)
    if (g.*kSwitches[i].on != kPattern[i]) return false;
  return true;
}

const Step kPassword[] = {Show(&G::cutInAns31_Buttons01), SeUI(Ui::Open)};
// Queued by Ans31_Correct00: the buttons close first, and 0.3 s later kAns31Open swaps the closed
// box for the open one and sets its flag.
const Step kDelayAns31[] = {Hide(&G::cutInAns31_Buttons01), After("Ans31Open", 0.3)};
const Step kAns31Open[] = {SeObj(Sfx::WayOpens), Hide(&G::cutInAns31_Close01), Show(&G::cutInAns31_Open01),
                           Set(&G::Flog_Ans31)};
const Step kOpenPanel[] = {Show(&G::cutInAns31_01), SeUI(Ui::Open)};
const Step kCannotOpen[] = {Hide(&G::chara01Room12wait01), After("Room12CantUse07_01", 0.3)};
const StepHandler kPanel[] = {
    {"PushButton_Ans31Password01", kPassword},
    {"DelayAns31Correct", kDelayAns31},
    {"Ans31Open", kAns31Open},
};

// Pads to the two digits used in the handler names: 1 gives "01", as in
// PushButton_Ans31Button01OFF.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

void RegisterSwitchPanelHandlers(HandlerRegistry& h) {
  RegisterStepHandlers(h, kPanel);
  // The box opens only once item 7 lit the room; before that the player just shrugs.
  h.AddFn<G>("PushButton_Room12Ans31",
             [](G& g) { g.Run(g.Flog_Use07 ? std::span<const Step>(kOpenPanel) : kCannotOpen); });
  for (int i = 0; i < static_cast<int>(std::size(kSwitches)); ++i) {
    const Switch sw = kSwitches[i];
    // The OFF picture is the button of a switch that is off, so pressing it turns the switch on.
    // The handler keeps its own copy of sw because it runs long after the loop has ended.
    h.AddFn<G>("PushButton_Ans31Button" + TwoDigits(i + 1) + "OFF", [sw](G& g) {
      g.Run(std::initializer_list<Step>{SeUI(Ui::DialTurn), Hide(sw.offLook), Show(sw.onLook), Set(sw.on),
                                        After("Ans31Correct", 0.1)});
    });
    const double delay = i == 8 ? 0.2 : 0.1;
    h.AddFn<G>("PushButton_Ans31Button" + TwoDigits(i + 1) + "ON", [sw, delay](G& g) {
      g.Run(std::initializer_list<Step>{SeUI(Ui::DialTurn), Show(sw.offLook), Hide(sw.onLook), Clear(sw.on),
                                        After("Ans31Correct", delay)});
    });
  }
  // The pattern is tested here and again 0.5 s later, so flipping a switch in between stops the
  // box from opening.
  h.AddFn<G>("Ans31Correct", [](G& g) {
    if (PatternHolds(g)) g.Run(std::initializer_list<Step>{After("Ans31_Correct00", 0.5)});
  });
  h.AddFn<G>("Ans31_Correct00", [](G& g) {
    if (PatternHolds(g))
      g.Run(std::initializer_list<Step>{Show(&G::ans31Correct), After("DelayAns31Correct", 0.8), SeUI(Ui::Chime)});
  });
}

}  // namespace kakera
