#pragma once
#include "app/Args.h"
#include "platform/Services.h"

namespace kakera {
class ComponentRegistry;
// The SDL2 front end: a letterboxed portrait canvas, mouse/touch/keyboard, synthesised sound.
int RunWindow(const RunOptions& run, const EngineOptions& options, const ComponentRegistry& registry);
}  // namespace kakera
