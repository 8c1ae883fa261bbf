// SPDX-License-Identifier: GPL-3.0-or-later
// What a headless run plays, rendered in game time: the mixer advanced as the engine's clock
// moves, not as the wall clock does, so the same script always gives the same samples.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/GameAudio.h"
#include "engine/Time.h"

namespace kakera::audio {

class Capture {
 public:
  struct Played {
    std::size_t frame;  // where in the output it starts
    std::string clip;
  };
  struct Mood {
    std::size_t frame;  // its music starts (crossfading) here
    std::string mood;
  };
  struct Param {
    std::size_t frame;
    std::string param;
    double db;
  };

  explicit Capture(GameAudio& audio) : audio_(audio) {}
  // Renders up to game time `now` (from the run's start), then takes up the mood (empty: keep).
  void Sync(Micros now, std::string_view mood);
  void PlayClip(std::string_view clip);
  void SetParam(std::string_view param, double db);

  const std::vector<std::int16_t>& samples() const { return samples_; }  // stereo, interleaved
  const std::vector<Played>& played() const { return played_; }
  const std::vector<Mood>& moods() const { return moods_; }
  const std::vector<Param>& params() const { return params_; }
  std::size_t frames() const { return samples_.size() / 2; }

 private:
  GameAudio& audio_;
  std::vector<std::int16_t> samples_;
  std::vector<Played> played_;
  std::vector<Mood> moods_;
  std::vector<Param> params_;
};

}  // namespace kakera::audio
