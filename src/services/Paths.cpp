#include "services/Paths.h"

#include <cstdlib>

namespace kakera {

std::filesystem::path DefaultSaveDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::filesystem::path(x) / "kakera";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/kakera";
  return "kakera-save";
}

std::optional<std::filesystem::path> FindDataDir(const std::filesystem::path& installData) {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // bin/kakera finds ../share/kakera/data wherever the tree was installed or unpacked.
  std::filesystem::path here = ec ? std::filesystem::path() : exe.parent_path();
  std::filesystem::path candidates[] = {here.empty() ? here : here / "data",
                                        here.empty() ? here : here.parent_path() / "share/kakera/data", installData,
                                        "data"};
  for (const auto& c : candidates)
    if (!c.empty() && std::filesystem::is_directory(c / "scenes", ec)) return c;
  return std::nullopt;
}

}  // namespace kakera
