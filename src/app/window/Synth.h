// Sounds made at start-up instead of audio files: a few effects and a quiet music loop.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace kakera::window {

constexpr int kSampleRate = 44100;

// Interleaved stereo, 16-bit, kSampleRate.
using Pcm = std::vector<std::int16_t>;

enum class Sound { Click, Chime, Thump, Open };
constexpr int kSoundCount = 4;

Pcm MakeSound(Sound sound);
// Loops without a seam: note tails that run past the end wrap round to the start.
Pcm MakeMusicLoop();
// The same clip name always gives the same sound: by keyword, else by a hash of the name.
Sound SoundForClip(std::string_view clip);
// Decibels to a linear gain; -80 dB and below are silent.
double DbToGain(double db);

}  // namespace kakera::window
