// Whole-file reads for the data, script and answer files (the save file has its own guarded read).
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace kakera {

// The file's bytes in one string, or nothing when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace kakera
