#include "app/window/Synth.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace kakera::window {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Mono float samples; turned into stereo 16-bit with a fixed pan at the end.
using Wave = std::vector<double>;

Wave Blank(double seconds) { return Wave(static_cast<std::size_t>(seconds * kSampleRate), 0.0); }

// Deterministic noise so every start sounds the same.
struct Noise {
  std::uint32_t state = 0x9e3779b9u;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

Pcm ToStereo(const Wave& w, double gain, double panFrom = 0, double panTo = 0) {
  Pcm out(w.size() * 2);
  for (std::size_t i = 0; i < w.size(); ++i) {
    double pan = panFrom + (panTo - panFrom) * static_cast<double>(i) / static_cast<double>(w.size());
    double v = std::clamp(w[i] * gain, -1.0, 1.0) * 32767.0;
    out[2 * i] = static_cast<std::int16_t>(v * std::min(1.0, 1.0 - pan));
    out[2 * i + 1] = static_cast<std::int16_t>(v * std::min(1.0, 1.0 + pan));
  }
  return out;
}

// Short attack so no sound starts with a pop.
double Attack(double t, double seconds) { return t < seconds ? t / seconds : 1.0; }

Wave Click() {
  Wave w = Blank(0.035);
  Noise n;
  for (std::size_t i = 0; i < w.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    w[i] = (0.7 * std::sin(2 * kPi * 1900 * t) + 0.3 * n.Next()) * std::exp(-t / 0.005) * Attack(t, 0.0005);
  }
  return w;
}

// A bell: two notes a fifth apart, with slightly inharmonic partials.
Wave Chime() {
  Wave w = Blank(1.0);
  const std::array<std::pair<double, double>, 2> notes{{{1318.5, 0.0}, {1975.5, 0.09}}};
  for (auto [freq, start] : notes) {
    for (std::size_t i = static_cast<std::size_t>(start * kSampleRate); i < w.size(); ++i) {
      double t = static_cast<double>(i) / kSampleRate - start;
      double v = std::sin(2 * kPi * freq * t) + 0.3 * std::sin(2 * kPi * 2.01 * freq * t) +
                 0.1 * std::sin(2 * kPi * 3.02 * freq * t) * std::exp(-t / 0.05);
      w[i] += 0.5 * v * std::exp(-t / 0.28) * Attack(t, 0.003);
    }
  }
  return w;
}

// A low knock whose pitch falls, like something heavy landing.
Wave Thump() {
  Wave w = Blank(0.3);
  Noise n;
  double phase = 0, low = 0;
  for (std::size_t i = 0; i < w.size(); ++i) {
    double t = static_cast<double>(i) / kSampleRate;
    double freq = 45 + 75 * std::exp(-t / 0.04);
    phase += 2 * kPi * freq / kSampleRate;
    low += 0.08 * (n.Next() - low);
    w[i] = (std::sin(phase) + 0.6 * low * std::exp(-t / 0.015)) * std::exp(-t / 0.07) * Attack(t, 0.002);
  }
  return w;
}

// Noise through a low-pass whose cutoff rises and falls: a soft whoosh.
Wave Whoosh() {
  Wave w = Blank(0.55);
  Noise n;
  double y = 0;
  const double len = static_cast<double>(w.size());
  for (std::size_t i = 0; i < w.size(); ++i) {
    double k = static_cast<double>(i) / len;
    double cutoff = 300 + 2200 * std::sin(kPi * k);
    double a = 1 - std::exp(-2 * kPi * cutoff / kSampleRate);
    y += a * (n.Next() - y);
    double env = std::sin(kPi * k);
    w[i] = y * env * env * 1.8;
  }
  return w;
}

double NoteFreq(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// Adds a soft note into a looping buffer: sine with a touch of its octave, slow decay.
void AddNote(Wave& loop, double start, double freq, double decay, double level) {
  const std::size_t len = loop.size();
  const std::size_t first = static_cast<std::size_t>(start * kSampleRate);
  const std::size_t count = static_cast<std::size_t>(decay * 6 * kSampleRate);
  for (std::size_t j = 0; j < count && j < len; ++j) {
    double t = static_cast<double>(j) / kSampleRate;
    double v = std::sin(2 * kPi * freq * t) + 0.15 * std::sin(4 * kPi * freq * t);
    loop[(first + j) % len] += level * v * std::exp(-t / decay) * Attack(t, 0.02);
  }
}

}  // namespace

Pcm MakeSound(Sound sound) {
  switch (sound) {
    case Sound::Click: return ToStereo(Click(), 0.5);
    case Sound::Chime: return ToStereo(Chime(), 0.35);
    case Sound::Thump: return ToStereo(Thump(), 0.8);
    case Sound::Open: return ToStereo(Whoosh(), 0.45, -0.5, 0.5);
  }
  return {};
}

Pcm MakeMusicLoop() {
  // Am, F, C, G; two seconds each, an arpeggio of eighth notes over a held root.
  const std::array<std::array<int, 4>, 4> chords{{{0, 3, 7, 12}, {-4, 0, 3, 8}, {3, 7, 10, 15}, {-2, 2, 5, 10}}};
  const double bar = 2.0, step = 0.25;
  Wave loop = Blank(bar * static_cast<double>(chords.size()));
  for (std::size_t c = 0; c < chords.size(); ++c) {
    double barStart = bar * static_cast<double>(c);
    AddNote(loop, barStart, NoteFreq(chords[c][0] - 24), 0.9, 0.5);
    for (int s = 0; s < 8; ++s) {
      static const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
      AddNote(loop, barStart + step * s, NoteFreq(chords[c][static_cast<std::size_t>(pattern[s])] - 12), 0.35, 0.3);
    }
  }
  return ToStereo(loop, 0.12);
}

Sound SoundForClip(std::string_view clip) {
  std::string lower(clip);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  struct Rule {
    const char* word;
    Sound sound;
  };
  // First match wins, so "door_click" clicks and "item_open" chimes.
  static const Rule rules[] = {
      {"click", Sound::Click}, {"button", Sound::Click}, {"tap", Sound::Click},     {"push", Sound::Click},
      {"dial", Sound::Click},  {"chime", Sound::Chime},  {"correct", Sound::Chime}, {"clear", Sound::Chime},
      {"item", Sound::Chime},  {"get", Sound::Chime},    {"bell", Sound::Chime},    {"open", Sound::Open},
      {"door", Sound::Open},   {"slide", Sound::Open},   {"move", Sound::Open},     {"unlock", Sound::Open},
      {"thump", Sound::Thump}, {"wrong", Sound::Thump},  {"miss", Sound::Thump},    {"lock", Sound::Thump},
      {"drop", Sound::Thump},
  };
  for (const Rule& r : rules)
    if (lower.find(r.word) != std::string::npos) return r.sound;
  std::uint32_t h = 2166136261u;  // FNV-1a: stable across runs and builds
  for (char ch : clip) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
  return static_cast<Sound>(h % kSoundCount);
}

double DbToGain(double db) { return db <= -80 ? 0.0 : std::pow(10.0, db / 20.0); }

}  // namespace kakera::window
