#pragma once
#include <chrono>

#include "app/Args.h"
#include "engine/EngineOptions.h"

namespace kakera {
class ComponentRegistry;
// The SDL2 front end: a letterboxed portrait canvas, mouse/touch/keyboard, synthesised sound.
// processStart: when main began, for the first-frame report (KAKERA_REPORT_FIRST_FRAME=1).
int RunWindow(const RunOptions& run, const EngineOptions& options, const ComponentRegistry& registry,
              std::chrono::steady_clock::time_point processStart);
}  // namespace kakera
