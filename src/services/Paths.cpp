// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/Paths.h"

#include <cstdlib>

#ifndef KAKERA_DATA_FROM_BIN
#define KAKERA_DATA_FROM_BIN "../share/kakera/data"
#endif

namespace kakera {

std::filesystem::path DefaultSaveDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::filesystem::path(x) / "kakera";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/kakera";
  return "kakera-save";
}

std::vector<std::filesystem::path> DataDirCandidates(const std::filesystem::path& installData) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // The install layout's data seen from the executable's folder (../share/kakera/data, or
  // ../share/games/kakera in the package), so a tree installed under any prefix or unpacked
  // anywhere uses its own data before the configured prefix's.
  std::vector<std::filesystem::path> out;
  if (!ec) {
    out.push_back(exe.parent_path() / "data");
    out.push_back((exe.parent_path() / KAKERA_DATA_FROM_BIN).lexically_normal());
  }
  if (!installData.empty()) out.push_back(installData);
  out.push_back("data");
  return out;
}

std::optional<std::filesystem::path> FindDataDir(const std::filesystem::path& installData) {
  std::error_code ec;
  for (const auto& c : DataDirCandidates(installData))
    if (std::filesystem::is_directory(c / "scenes", ec)) return c;
  return std::nullopt;
}

}  // namespace kakera
