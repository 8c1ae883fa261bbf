#include "game/Catalogue.h"
#include "game/GameRegistry.h"

namespace kakera {

void RegisterEscapeHandlers(HandlerRegistry& h) { (void)h; }

}  // namespace kakera

namespace kakera {
void GameManager::DisplayRoof() {}
}  // namespace kakera
