// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "services/AdService.h"

namespace kakera {

// Every ad request carries two keywords in the device's language: Japanese, or English for
// every other language.
AdRequest BuildAdRequest(const Engine& engine);

}  // namespace kakera
