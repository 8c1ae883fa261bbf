// SPDX-License-Identifier: GPL-3.0-or-later
// The game's mix, pure arithmetic: effects as voices, one music loop (two while a change of
// mood crossfades), the two switch gains, the music ducked under effects, and a limiter on the
// sum so that however much plays at once nothing clips. Not thread-safe: GameAudio locks it.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "app/audio/Pcm.h"

namespace kakera::audio {

class Mixer {
 public:
  static constexpr int kMaxVoices = 32;                 // beyond this a new effect is dropped
  static constexpr int kCrossfadeFrames = kSampleRate;  // a change of music takes a second
  static constexpr float kDuckGain = 0.5f;              // -6 dB under effects
  static constexpr float kCeiling = 0.891f;             // the limiter holds the sum under -1 dBFS

  void SetMusicGain(double gain) { musicTarget_ = static_cast<float>(gain); }
  void SetEffectGain(double gain) { effectTarget_ = static_cast<float>(gain); }
  // Crossfades from the music playing to `next` (null: to silence).
  void SetMusic(std::unique_ptr<MusicSource> next);
  // False when dropped: paused, or every voice busy.
  bool Play(std::shared_ptr<const Pcm> clip);
  // Paused, the output is silence and nothing moves on.
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  // Stereo frames, interleaved.
  void Render(std::int16_t* out, int frames);
  int voices() const { return static_cast<int>(voices_.size()); }

 private:
  struct Voice {
    std::shared_ptr<const Pcm> pcm;
    std::size_t at = 0;  // next frame
  };
  void RenderBlock(std::int16_t* out, int frames);
  void AddMusic(int frames);
  bool AddEffects(int frames);

  std::vector<Voice> voices_;
  std::unique_ptr<MusicSource> music_, leaving_;
  int fadeAt_ = kCrossfadeFrames;  // frames into the crossfade; done at kCrossfadeFrames
  float musicTarget_ = 1, effectTarget_ = 1;
  float musicGain_ = 1, effectGain_ = 1;  // follow the targets within a few milliseconds
  float duck_ = 1;
  float limit_ = 1;
  bool paused_ = false;
  std::vector<float> musicBuf_, leavingBuf_, effectsBuf_;
};

}  // namespace kakera::audio
