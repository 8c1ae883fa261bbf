// SPDX-License-Identifier: GPL-3.0-or-later
// The garden of room 9: champagne opens the ceiling, soil and seeds go in, three waterings grow
// the plant up to the roof, and the climb check decides whether the way up is offered.
#include <vector>

#include "game/GameRegistry.h"
#include "game/Items.h"

namespace kakera {

namespace {

using namespace steps;

// One use of an item in the garden. RegisterGardenHandlers turns each row into a press handler
// that tests `item`, then `guard`, and then starts a chain of timed lists.
struct Stage {
  const char* press;
  // The player must hold this item; without it the press is refused.
  bool G::*item;
  // In the first four rows this is the row's own `used` flag and must be false, meaning not done
  // yet. In the last two it is the flag of the watering before and must be true.
  bool G::*guard;
  bool guardMustBe;        // the stage runs only while the guard flag has this value
  SceneObject G::*button;  // withdrawn at the press, or nullptr
  // Set at the press and not at the end of the chain, so it already holds while the animation is
  // still running.
  bool G::*used;
  // First handler of the chain, booked 0.3 s after the press. The name must be registered below.
  const char* first;
};

// Each stage runs once; waterings 2 and 3 wait for the one before.
const Stage kStages[] = {
    {"PushButton_Room09Use02", &G::Flog_Item02, &G::Flog_Use02, false, nullptr, &G::Flog_Use02, "Use02Champagne01"},
    {"PushButton_Room09Use03", &G::Flog_Item03, &G::Flog_Use03, false, &G::room09SoilButton01, &G::Flog_Use03,
     "Use03Soil01"},
    {"PushButton_Room09Use04", &G::Flog_Item04, &G::Flog_Use04, false, &G::room09SeedButton01, &G::Flog_Use04,
     "Use03Seed01"},
    {"PushButton_Room09Use05_01", &G::Flog_Item05, &G::Flog_Use05_1, false, nullptr, &G::Flog_Use05_1,
     "Use03Plant01_01"},
    {"PushButton_Room09Use05_02", &G::Flog_Item05, &G::Flog_Use05_1, true, nullptr, &G::Flog_Use05_2,
     "Use03Plant02_01"},
    {"PushButton_Room09Use05_03", &G::Flog_Item05, &G::Flog_Use05_2, true, nullptr, &G::Flog_Use05_3,
     "Use03Plant03_01"},
};

// clang-format off
const Step kUse02Champagne01[] = {SeObj(Sfx::Champagne), Show(&G::room09Chara01_Item02), After("Use02Champagne02", 1.3)};
// The ceiling opens with the pop, 1.3 s into the chain. The pose goes back 0.5 s later, so the
// figure waits again 0.3 + 1.3 + 0.5 = 2.1 s after the press.
const Step kUse02Champagne02[] = {SeObj(Sfx::ChampagnePops), Hide(&G::room09Ceiling01), Show(&G::room09EF_Shine01), After("Use02Champagne03", 0.5)};
const Step kUse02Champagne03[] = {Hide(&G::room09Chara01_Item02), Show(&G::room09Chara01_Wait01)};
const Step kUse03Soil01[] = {SeObj(Sfx::Soil), Show(&G::room09Chara01_Soil01), Show(&G::room09Soil01), After("Use03Soil02", 1.3)};
// The last list of each chain must show the waiting pose again, because the press hid it.
const Step kUse03Soil02[] = {Hide(&G::room09Chara01_Soil01), Show(&G::room09Chara01_Wait01)};
// The seeds appear only in the next list, 1.5 s later, whereas the soil appears together with its
// pose.
const Step kUse03Seed01[] = {SeObj(Sfx::Seeds), Show(&G::room09Chara01_Seed01), After("Use03Seed02", 1.5)};
const Step kUse03Seed02[] = {SeObj(Sfx::SeedsSown), Show(&G::room09Seed01), After("Use03Seed03", 0.5)};
const Step kUse03Seed03[] = {Hide(&G::room09Chara01_Seed01), Show(&G::room09Chara01_Wait01)};
// Waterings 1 and 2 use the bottle up; the third leaves it in the bar.
const Step kUse03Plant01_01[] = {Show(&G::room09Chara01_Bottle01), Clear(&G::Flog_Item05), Show(&G::icon_Item05_0),
                                 Hide(&G::icon_Item05_1), After("Use03Plant01_02", 1.5)};
// Each growth step hides the look before it, here the seeds, so one stage of the plant replaces
// another.
const Step kUse03Plant01_02[] = {SeObj(Sfx::PlantGrows), Hide(&G::room09Seed01), Show(&G::room09Plant01), After("Use03Plant01_03", 0.5)};
// Clearing the item flag sends the player back to the rack of lock 9, where kAns09Item05 refuses
// to hand out the bottle while the flag is set.
const Step kUse03Plant02_01[] = {Show(&G::room09Chara01_Bottle01), Clear(&G::Flog_Item05), Show(&G::icon_Item05_0),
                                 Hide(&G::icon_Item05_1), After("Use03Plant02_02", 1.5)};
const Step kUse03Plant02_02[] = {SeObj(Sfx::PlantGrows), Hide(&G::room09Plant01), Show(&G::room09Plant02), After("Use03Plant02_03", 0.5)};
const Step kUse03Plant03_01[] = {Show(&G::room09Chara01_Bottle01), After("Use03Plant03_02", 1.5)};
// Flog_RoofTop is set as soon as the plant is full grown, whatever the climb check says; the check
// only decides about the move button. This list is run by its own handler and not from kGarden,
// because the check must follow it.
const Step kUse03Plant03_02[] = {SeObj(Sfx::PlantGrows), Hide(&G::room09Plant02), Show(&G::room09Plant03), Show(&G::room09Plant04),
                                 After("Use03Plant03_03", 0.5), Set(&G::Flog_RoofTop)};
// Shared end of all three waterings: the bottle pose gives way to the waiting pose.
const Step kWateringDone[] = {Hide(&G::room09Chara01_Bottle01), Show(&G::room09Chara01_Wait01)};
const Step kGoalAfterWatering[] = {Show(&G::moveButtonRoom09_Goal), SeObj(Sfx::WayOpens)};
// Same button as after the watering, but with the fanfare, for a player who comes back with
// everything found.
const Step kGoalAtPlant[] = {Show(&G::moveButtonRoom09_Goal), SeUI(Ui::Fanfare)};
// clang-format on

const StepHandler kGarden[] = {
    {"Use02Champagne01", kUse02Champagne01}, {"Use02Champagne02", kUse02Champagne02},
    {"Use02Champagne03", kUse02Champagne03}, {"Use03Soil01", kUse03Soil01},
    {"Use03Soil02", kUse03Soil02},           {"Use03Seed01", kUse03Seed01},
    {"Use03Seed02", kUse03Seed02},           {"Use03Seed03", kUse03Seed03},
    {"Use03Plant01_01", kUse03Plant01_01},   {"Use03Plant01_02", kUse03Plant01_02},
    {"Use03Plant01_03", kWateringDone},      {"Use03Plant02_01", kUse03Plant02_01},
    {"Use03Plant02_02", kUse03Plant02_02},   {"Use03Plant02_03", kWateringDone},
    {"Use03Plant03_01", kUse03Plant03_01},   {"Use03Plant03_03", kWateringDone},
};

// The climb check and the notice both read this list, so a change here changes both.
constexpr bool G::*kHouseFragments[] = {&G::Flog_Kakera01, &G::Flog_Kakera02, &G::Flog_Kakera03,
                                        &G::Flog_Kakera04, &G::Flog_Kakera05, &G::Flog_Kakera06,
                                        &G::Flog_Kakera07, &G::Flog_Kakera08, &G::Flog_Kakera09};

// Stops at the first missing fragment; how many are missing is not known to the callers.
bool AllHouseFragments(const G& g) {
  for (bool G::*f : kHouseFragments)
    if (!(g.*f)) return false;
  return true;
}

// The roof needs the first friend and fragments 01..09; the later fragments do not count.
bool ClimbCheckPasses(const G& g) { return g.Flog_Character02 && AllHouseFragments(g); }

}  // namespace

// The table supplies the timed lists; the loop and the two handlers after it cover the presses and
// the one step that need a decision.
void RegisterGardenHandlers(HandlerRegistry& h) {
  RegisterStepHandlers(h, kGarden);
  // The start list is built once, at registration. For the soil row it is: hide the waiting pose,
  // hide the soil button, set Flog_Use03, book Use03Soil01 in 0.3 s.
  for (const Stage& s : kStages) {
    std::vector<Step> start = {Hide(&G::room09Chara01_Wait01)};
    // Only the soil and seed rows have a button to withdraw.
    if (s.button) start.push_back(Hide(s.button));
    start.push_back(Set(s.used));
    start.push_back(After(s.first, 0.3));
    // Row and list are captured by value, since the handler runs long after this loop and its
    // local vector are gone.
    h.AddFn<G>(s.press, [s, start = std::move(start)](G& g) {
      // The item is tested first, so an empty-handed press is refused even when the stage is done.
      // With the item in hand but the guard wrong, nothing happens at all: pressing watering 2
      // before watering 1 gives no sound.
      if (!(g.*s.item)) g.Run(kRefuse);
      else if (g.*s.guard == s.guardMustBe) g.Run(start);
    });
  }
  // Growth comes first in either case. If the check fails, the refusal sound follows and the move
  // button stays away until PushButton_Room09ClearButton finds the check passed.
  h.AddFn<G>("Use03Plant03_02", [](G& g) {
    g.Run(kUse03Plant03_02);
    if (ClimbCheckPasses(g)) g.Run(kGoalAfterWatering);
    else g.Run(kRefuse);
  });
  // Tests the conditions afresh on each press, so fragments found after the last watering count.
  h.AddFn<G>("PushButton_Room09ClearButton", [](G& g) {
    if (ClimbCheckPasses(g)) return g.Run(kGoalAtPlant);
    // The notice names only what is still missing.
    g.Run(
        std::initializer_list<Step>{SeUI(Ui::Refuse), Show(&G::notEnoughBG01),
                                    g.Flog_Character02 ? Hide(&G::notEnoughChara01) : Show(&G::notEnoughChara01),
                                    AllHouseFragments(g) ? Hide(&G::notEnoughKakera01) : Show(&G::notEnoughKakera01)});
  });
}

}  // namespace kakera
