// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kakera::audio {

namespace {

constexpr int kBlock = 256;

// One-pole steps per sample for a time constant in seconds.
float Coef(double seconds) { return static_cast<float>(1.0 - std::exp(-1.0 / (seconds * kSampleRate))); }

const float kGainStep = Coef(0.005);     // a switch moves without a click
const float kDuckAttack = Coef(0.015);   // the music gives way quickly...
const float kDuckRelease = Coef(0.25);   // ...and comes back gently
const float kLimitRelease = Coef(0.08);  // the limiter lets go over a few tens of milliseconds

float Follow(float value, float target, float step) {
  if (value == target) return value;  // the usual case: nothing moving
  value += (target - value) * step;
  return std::fabs(target - value) < 1e-5f ? target : value;
}

// Rounded to the nearest step; under the ceiling already, the clamp only guards.
std::int16_t ToSample(float v) {
  v = std::clamp(v, -1.0f, 1.0f) * 32767.0f;
  return static_cast<std::int16_t>(v + (v >= 0 ? 0.5f : -0.5f));
}

}  // namespace

double DbToGain(double db) { return db <= -80 ? 0.0 : std::pow(10.0, db / 20.0); }

void Mixer::SetMusic(std::unique_ptr<MusicSource> next) {
  // A change during a crossfade lets the older of the two go at once; it is half faded already.
  leaving_ = std::move(music_);
  music_ = std::move(next);
  fadeAt_ = 0;
}

bool Mixer::Play(std::shared_ptr<const Pcm> clip) {
  if (paused_ || !clip || clip->frames() == 0 || voices() >= kMaxVoices) return false;
  voices_.push_back(Voice{std::move(clip), 0});
  return true;
}

void Mixer::Render(std::int16_t* out, int frames) {
  if (paused_) {
    std::fill(out, out + 2 * frames, std::int16_t{0});
    return;
  }
  for (int done = 0; done < frames; done += kBlock) RenderBlock(out + 2 * done, std::min(kBlock, frames - done));
}

void Mixer::AddMusic(int frames) {
  musicBuf_.assign(2 * static_cast<std::size_t>(frames), 0.0f);
  if (music_) music_->Read(musicBuf_.data(), frames);
  if (fadeAt_ >= kCrossfadeFrames) return;
  leavingBuf_.assign(2 * static_cast<std::size_t>(frames), 0.0f);
  if (leaving_) leaving_->Read(leavingBuf_.data(), frames);
  // Equal power: the sum keeps its loudness through the change.
  for (int i = 0; i < frames; ++i) {
    const int at = std::min(fadeAt_ + i, kCrossfadeFrames);
    const double w = static_cast<double>(at) / kCrossfadeFrames * std::numbers::pi / 2;
    const float in = static_cast<float>(std::sin(w)), out = static_cast<float>(std::cos(w));
    for (int c = 0; c < 2; ++c) musicBuf_[2 * i + c] = musicBuf_[2 * i + c] * in + leavingBuf_[2 * i + c] * out;
  }
  fadeAt_ = std::min(fadeAt_ + frames, kCrossfadeFrames);
  if (fadeAt_ >= kCrossfadeFrames) leaving_.reset();
}

bool Mixer::AddEffects(int frames) {
  effectsBuf_.assign(2 * static_cast<std::size_t>(frames), 0.0f);
  const bool any = !voices_.empty();
  for (Voice& v : voices_) {
    const Pcm& p = *v.pcm;
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(frames), p.frames() - v.at);
    const std::int16_t* s = p.samples.data() + v.at * static_cast<std::size_t>(p.channels);
    for (std::size_t i = 0; i < n; ++i) {
      const float l = s[i * p.channels] / 32768.0f;
      const float r = p.channels == 2 ? s[i * 2 + 1] / 32768.0f : l;
      effectsBuf_[2 * i] += l;
      effectsBuf_[2 * i + 1] += r;
    }
    v.at += n;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.at >= v.pcm->frames(); });
  return any;
}

void Mixer::RenderBlock(std::int16_t* out, int frames) {
  AddMusic(frames);
  const float duckTarget = AddEffects(frames) ? kDuckGain : 1.0f;
  for (int i = 0; i < frames; ++i) {
    musicGain_ = Follow(musicGain_, musicTarget_, kGainStep);
    effectGain_ = Follow(effectGain_, effectTarget_, kGainStep);
    duck_ = Follow(duck_, duckTarget, duckTarget < duck_ ? kDuckAttack : kDuckRelease);
    const float m = musicGain_ * duck_;
    float l = musicBuf_[2 * i] * m + effectsBuf_[2 * i] * effectGain_;
    float r = musicBuf_[2 * i + 1] * m + effectsBuf_[2 * i + 1] * effectGain_;
    // A gain follower without look-ahead: it drops at once to what the loudest sample allows
    // and recovers slowly, so the sum stays under the ceiling whatever piles up.
    const float peak = std::max(std::fabs(l), std::fabs(r));
    limit_ = Follow(limit_, 1.0f, kLimitRelease);
    if (peak * limit_ > kCeiling) limit_ = kCeiling / peak;
    out[2 * i] = ToSample(l * limit_);
    out[2 * i + 1] = ToSample(r * limit_);
  }
}

}  // namespace kakera::audio
