/*
 * Adds the game's component types to the registry the caller passes in, and calls
 * RegisterSaveTypes, which takes no registry, right after the save components and before the title
 * and ending ones.
 */
#include "app/GameComponents.h"

#include "ads/AdMobReward.h"
#include "game/GameManager.h"
#include "platform/Component.h"
#include "platform/SaveService.h"
#include "save/SaveManager.h"
#include "save/SaveTypes.h"
#include "scenes/EndingManager.h"
#include "scenes/TitleManager.h"

namespace kakera {

void RegisterGameComponents(ComponentRegistry& registry) {
  registry.Add<GameManager>();
  registry.Add<AdMobReward>();
  registry.Add<SaveService>();
  registry.Add<SaveManager>();
  RegisterSaveTypes();
  registry.Add<TitleManager>();
  registry.Add<EndingManager>();
  registry.Add<PerfectEndManager>();
}

}  // namespace kakera
