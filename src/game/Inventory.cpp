#include "game/Catalogue.h"
#include "game/GameRegistry.h"

namespace kakera {

void RegisterInventoryHandlers(HandlerRegistry& h) { (void)h; }

}  // namespace kakera
