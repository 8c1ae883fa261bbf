// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Icon.h"

#include <fstream>
#include <sstream>
#include <string>

#include "app/window/Svg.h"

namespace kakera::window {

std::optional<std::filesystem::path> FindIcon(const std::filesystem::path& dataDir) {
  std::error_code ec;
  const std::filesystem::path data = std::filesystem::weakly_canonical(dataDir, ec);
  if (ec) return std::nullopt;
  const std::filesystem::path candidates[] = {
      data.parent_path().parent_path() / "icons/hicolor/scalable/apps/kakera.svg",
      data.parent_path() / "dist/kakera.svg",
  };
  for (const auto& c : candidates)
    if (std::filesystem::is_regular_file(c, ec)) return c;
  return std::nullopt;
}

void SetWindowIcon(SDL_Window* win, const std::filesystem::path& dataDir, const LogSink& log) {
  const auto path = FindIcon(dataDir);
  if (!path) {
    log("warning", "no window icon: kakera.svg is not installed beside " + dataDir.string());
    return;
  }
  std::ifstream in(*path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::string why = "cannot open it";
  SDL_Surface* icon = in ? RasteriseSvgText(std::move(text).str(), 0, 0, why) : nullptr;
  if (!icon) {
    log("warning", "no window icon: cannot read " + path->string() + ": " + why);
    return;
  }
  SDL_SetWindowIcon(win, icon);
  SDL_FreeSurface(icon);
}

}  // namespace kakera::window
