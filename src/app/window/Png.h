// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files through libpng: screenshots out, and pictures back in for checking them.
#pragma once
#include <SDL.h>

#include <string>

namespace kakera::window {

// The surface as a PNG (RGB24 without alpha, anything else as RGBA); false and a reason otherwise.
bool SavePng(SDL_Surface* s, const std::string& path, std::string& error);
// The file as an ARGB8888 surface; nullptr and a reason when it is not a readable PNG.
SDL_Surface* LoadPng(const std::string& path, std::string& error);

}  // namespace kakera::window
