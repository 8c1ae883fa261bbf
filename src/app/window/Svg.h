// SPDX-License-Identifier: GPL-3.0-or-later
// An SVG text rasterised with nanosvg (third_party/nanosvg).
#pragma once
#include <SDL.h>

#include <string>

namespace kakera::window {

// The drawing as big as fits w x h with its aspect kept (w or h <= 0: that side follows the
// other; both: its own size at 96 dpi), straight alpha, ARGB8888, as wide and high as the drawing
// comes out (rounded up). nullptr and a reason when it cannot be parsed or has no size.
SDL_Surface* RasteriseSvgText(std::string text, int w, int h, std::string& error);

}  // namespace kakera::window
