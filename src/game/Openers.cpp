// SPDX-License-Identifier: GPL-3.0-or-later
// Buttons in the rooms that open a close-up: show it, play its sound, test nothing.
#include "game/GameRegistry.h"
#include "game/StepHandlers.h"

namespace kakera {

using namespace steps;

#define OPEN(handler, closeup, se) const Step k##handler[] = {Show(&G::closeup), SeUI(se)};
#include "game/Openers.def"

const StepHandler kOpeners[] = {
#define OPEN(handler, closeup, se) {#handler, k##handler},
#include "game/Openers.def"
};
void RegisterOpenerHandlers(HandlerRegistry& h) { RegisterStepHandlers(h, kOpeners); }

void RegisterStepHandlers(HandlerRegistry& h, std::span<const StepHandler> table) {
  for (const StepHandler& row : table) {
    std::span<const Step> list = row.steps;
    h.AddFn<G>(row.name, [list](G& g) { g.Run(list); });
  }
}

}  // namespace kakera
