#include "game/Catalogue.h"
#include "game/GameRegistry.h"

namespace kakera {

void RegisterOverlayHandlers(HandlerRegistry& h) { (void)h; }

}  // namespace kakera
