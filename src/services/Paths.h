#pragma once
#include <filesystem>
#include <optional>

namespace kakera {

// $XDG_DATA_HOME/kakera, else ~/.local/share/kakera, else ./kakera-save.
std::filesystem::path DefaultSaveDir();

// The folder holding scenes/: next to the executable, then ../share/kakera/data from it, then the
// install prefix, then ./data.
std::optional<std::filesystem::path> FindDataDir(const std::filesystem::path& installData);

}  // namespace kakera
