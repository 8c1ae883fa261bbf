#include "app/GameComponents.h"

#include "platform/Component.h"

namespace kakera {

void RegisterGameComponents(ComponentRegistry& registry) { (void)registry; }

}  // namespace kakera
