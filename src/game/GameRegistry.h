#pragma once
// Each area of GameManager registers its own handler names.
#include "engine/Handlers.h"

namespace kakera {
void RegisterStartupHandlers(HandlerRegistry& h);
void RegisterNavigationHandlers(HandlerRegistry& h);
void RegisterTriggerHandlers(HandlerRegistry& h);
void RegisterDialHandlers(HandlerRegistry& h);
void RegisterSwitchPanelHandlers(HandlerRegistry& h);
void RegisterItemUseHandlers(HandlerRegistry& h);
void RegisterSpiderWebHandlers(HandlerRegistry& h);  // called by RegisterItemUseHandlers
void RegisterGardenHandlers(HandlerRegistry& h);     // called by RegisterItemUseHandlers
void RegisterInventoryHandlers(HandlerRegistry& h);
void RegisterFriendHandlers(HandlerRegistry& h);
void RegisterPropHandlers(HandlerRegistry& h);
void RegisterFragmentHandlers(HandlerRegistry& h);
void RegisterHintHandlers(HandlerRegistry& h);
void RegisterOverlayHandlers(HandlerRegistry& h);
void RegisterTutorialHandlers(HandlerRegistry& h);
void RegisterEscapeHandlers(HandlerRegistry& h);
}  // namespace kakera
