#include "game/Catalogue.h"
#include "game/GameRegistry.h"

namespace kakera {

void RegisterTutorialHandlers(HandlerRegistry& h) { (void)h; }

}  // namespace kakera
