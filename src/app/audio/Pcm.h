// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded sound as the mixer takes it: 16-bit samples at the game's one rate, interleaved.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kakera::audio {

constexpr int kSampleRate = 44100;

struct Pcm {
  int channels = 1;  // 1 or 2
  std::vector<std::int16_t> samples;
  std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// A music loop: fills `frames` stereo frames (floats in -1..1) and wraps round at its end.
class MusicSource {
 public:
  virtual ~MusicSource() = default;
  virtual void Read(float* stereo, int frames) = 0;
};

// Decibels to a linear gain; -80 dB and below are silent.
double DbToGain(double db);

}  // namespace kakera::audio
