#include "game/Catalogue.h"
#include "game/GameRegistry.h"

namespace kakera {

void RegisterFriendHandlers(HandlerRegistry& h) { (void)h; }

}  // namespace kakera
