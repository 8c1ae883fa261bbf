#include "game/Catalogue.h"
#include "game/GameRegistry.h"

namespace kakera {

void RegisterPropHandlers(HandlerRegistry& h) { (void)h; }

}  // namespace kakera
