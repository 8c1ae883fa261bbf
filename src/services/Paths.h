// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <optional>
#include <vector>

namespace kakera {

// $XDG_DATA_HOME/kakera, else ~/.local/share/kakera, else ./kakera-save.
std::filesystem::path DefaultSaveDir();

// The folder holding scenes/: next to the executable, then the install layout's data folder seen
// from the executable's folder (the build's KAKERA_BINDIR to KAKERA_DATADIR), then the install
// prefix's, then ./data.
std::optional<std::filesystem::path> FindDataDir(const std::filesystem::path& installData);

// The folders FindDataDir tries, in its order (for the message when none holds the data).
std::vector<std::filesystem::path> DataDirCandidates(const std::filesystem::path& installData);

}  // namespace kakera
