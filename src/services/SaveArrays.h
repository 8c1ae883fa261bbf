// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Components of one class saved as one array: the element count under "Length", then every
// entry of element i under "[i]" + its key. Each element reads back through its own save list.
#include <span>

#include "services/SaveService.h"

namespace kakera {

void WriteSavedArray(std::span<Component* const> items, SaveWriter& out);
// Fills as many of the given elements as the stored array holds; extra stored ones are skipped.
void ReadSavedArray(std::span<Component* const> items, SaveReader& in);

}  // namespace kakera
