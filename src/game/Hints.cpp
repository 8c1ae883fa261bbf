#include "game/Catalogue.h"
#include "game/GameRegistry.h"

namespace kakera {

void RegisterHintHandlers(HandlerRegistry& h) { (void)h; }

}  // namespace kakera

namespace kakera {
void GameManager::Update() {}
}  // namespace kakera
