// SPDX-License-Identifier: GPL-3.0-or-later
// 16-bit stereo PCM WAV files: what the headless capture writes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kakera::audio {

// Interleaved stereo at kSampleRate; returns why it failed, empty on success.
std::string WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& stereo);

}  // namespace kakera::audio
