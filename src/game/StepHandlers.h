// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Handlers that are nothing but a step list, gathered per area and registered together.
#include <span>

#include "game/Steps.h"

namespace kakera {

struct StepHandler {
  const char* name;
  std::span<const Step> steps;
};

using G = GameManager;

// The hides of the close button: every close-up there is (Overlays.cpp).
extern const std::span<const Step> kCloseUpsTable;

void RegisterStepHandlers(HandlerRegistry& h, std::span<const StepHandler> table);

}  // namespace kakera
