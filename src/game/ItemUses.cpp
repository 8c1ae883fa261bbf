// Using items at their sites, and the player's shrug where an item is missing.
#include "game/Catalogue.h"
#include "game/GameRegistry.h"

namespace kakera {

namespace {

using namespace steps;

// clang-format off
const Step kRoom12CantUse07_01[] = {Hide(&G::room12Use07), Show(&G::chara01Room12Use07_02), After("Room12CantUse07_02", 1.2)};
const Step kRoom12CantUse07_02[] = {Hide(&G::chara01Room12Use07_02), Show(&G::chara01Room12wait01), Show(&G::room12Use07)};
// clang-format on

const StepHandler kItemUses[] = {
    {"Room12CantUse07_01", kRoom12CantUse07_01},
    {"Room12CantUse07_02", kRoom12CantUse07_02},
};

}  // namespace

void RegisterItemUseHandlers(HandlerRegistry& h) { RegisterStepHandlers(h, kItemUses); }

}  // namespace kakera
