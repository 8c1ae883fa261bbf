#include "game/Catalogue.h"
#include "game/GameRegistry.h"

namespace kakera {

void RegisterFragmentHandlers(HandlerRegistry& h) { (void)h; }

}  // namespace kakera
