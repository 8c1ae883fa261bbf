// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace kakera {

// Starts the desktop opener (xdg-open) with the address as its only argument; no shell.
// Returns false if the opener could not be started.
bool LaunchDesktopOpener(const std::string& url);

}  // namespace kakera
