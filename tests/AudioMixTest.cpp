// SPDX-License-Identifier: GPL-3.0-or-later
// The game's own mix: the mixer on tiny hand-made sounds, the music loop read from a real Ogg
// file, and whole games rendered in game time (no clipping, the music at its switch's level,
// silence with both switches off, every clip unlike the clips of other kinds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

#include "Harness.h"
#include "RunKakera.h"
#include "app/Headless.h"
#include "app/audio/Capture.h"
#include "app/audio/GameAudio.h"
#include "app/audio/Mixer.h"
#include "app/audio/Ogg.h"
#include "app/audio/Wav.h"
#include "game/GameComponents.h"

namespace kakera::testing {
namespace {

using audio::kSampleRate;
using audio::Mixer;
using audio::Pcm;

// A constant level on both channels: what reaches the output shows every gain at once.
class LevelMusic : public audio::MusicSource {
 public:
  explicit LevelMusic(float level) : level_(level) {}
  void Read(float* stereo, int frames) override { std::fill(stereo, stereo + 2 * frames, level_); }

 private:
  float level_;
};

// Counts frames: each sample is its position, so a skip or a stall shows.
class RampMusic : public audio::MusicSource {
 public:
  void Read(float* stereo, int frames) override {
    // The ramp starts over after 1000 frames and stays below 0.25, well inside full scale. The
    // counter itself does not wrap, so it also tells how many frames have been read.
    for (int i = 0; i < frames; ++i, ++at) stereo[2 * i] = stereo[2 * i + 1] = static_cast<float>(at % 1000) / 4000.0f;
  }
  // Public because the mixer takes ownership of the source, and the test then reads the position
  // through a raw pointer.
  long at = 0;
};

std::shared_ptr<const Pcm> Level(float level, double seconds, int channels = 1) {
  auto p = std::make_shared<Pcm>();
  p->channels = channels;
  p->samples.assign(static_cast<std::size_t>(seconds * kSampleRate) * channels,
                    static_cast<std::int16_t>(level * 32767));
  return p;
}

std::vector<std::int16_t> Render(Mixer& m, double seconds) {
  std::vector<std::int16_t> out(2 * static_cast<std::size_t>(seconds * kSampleRate));
  m.Render(out.data(), static_cast<int>(out.size() / 2));
  return out;
}

// Undoes the scaling by 32767 that Level applies, so a level of 0.4 reads back as about 0.4. The
// index counts frames, not samples.
double Left(const std::vector<std::int16_t>& s, std::size_t frame) { return s[2 * frame] / 32767.0; }

// from and to count samples, two per stereo frame, and to is cut to the buffer's length. The value
// is widened to int first, so -32768 gives 32768.
int Peak(const std::vector<std::int16_t>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
  int p = 0;
  for (std::size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(static_cast<int>(s[i])));
  return p;
}

// Samples [from, to) of an interleaved buffer.
double Rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  // Unlike Peak, this does not cut the range to the buffer, so to must not exceed its size. An
  // empty range gives 0 instead of a division by zero.
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

TEST(Mixer, SwitchGainsScaleMusicAndEffectsAsTheirDecibelsSay) {
  struct Case {
    double bgmDb, seDb;
  } cases[] = {{0, 0}, {-6, 0}, {0, -12}, {-20, -3}, {-80, 0}, {0, -80}, {-80, -80}};
  for (const Case& c : cases) {
    // Music and effect get a mixer each, because an effect in the same mixer would duck the music
    // and falsify its level.
    Mixer music, effects;
    music.SetMusic(std::make_unique<LevelMusic>(0.4f));
    music.SetMusicGain(audio::DbToGain(c.bgmDb));
    effects.SetEffectGain(audio::DbToGain(c.seDb));
    ASSERT_TRUE(effects.Play(Level(0.4f, 1.0)));
    // After the crossfade in from silence and the switch's short ramp.
    auto m = Render(music, 1.2);
    auto e = Render(effects, 0.5);
    // The last frame is past the fades. At -20 dB the gain is 0.1 and the expected level 0.04.
    EXPECT_NEAR(Left(m, m.size() / 2 - 1), 0.4 * audio::DbToGain(c.bgmDb), 1e-3) << c.bgmDb;
    EXPECT_NEAR(Left(e, e.size() / 2 - 1), 0.4 * audio::DbToGain(c.seDb), 1e-3) << c.seDb;
  }
  // Levels of -80 dB and below give exactly 0, where the plain formula would give 0.0001 at -80.
  // This makes a switch that is off truly silent.
  EXPECT_EQ(audio::DbToGain(-80), 0.0);
  EXPECT_EQ(audio::DbToGain(-200), 0.0);
  EXPECT_GT(audio::DbToGain(-79.9), 0.0);
}

TEST(Mixer, LimiterKeepsAPileOfLoudVoicesUnderFullScaleAndLeavesQuietOnesAlone) {
  Mixer m;
  m.SetMusic(std::make_unique<LevelMusic>(0.9f));
  // Odd voices sit at full scale up and even ones at full scale down, each 0.01 s longer than the
  // one before. As they end one by one the sum keeps jumping, which tests the limiter on sudden
  // changes as well as on a steady pile.
  for (int i = 0; i < Mixer::kMaxVoices; ++i) ASSERT_TRUE(m.Play(Level(i % 2 ? 1.0f : -1.0f, 0.3 + 0.01 * i, 2)));
  EXPECT_FALSE(m.Play(Level(1.0f, 0.3))) << "every voice is busy";
  auto loud = Render(m, 2.0);
  EXPECT_LE(Peak(loud), static_cast<int>(Mixer::kCeiling * 32767) + 1);

  Mixer quiet;
  quiet.SetMusicGain(0);
  ASSERT_TRUE(quiet.Play(Level(0.3f, 0.5)));
  ASSERT_TRUE(quiet.Play(Level(0.3f, 0.5)));
  // Two voices of 0.3 add up to 0.6, which needs no limiting, so the level must be exact from
  // frame 0 on. The size counts samples, so a quarter of it is the middle frame and half of it
  // less one is the last.
  auto q = Render(quiet, 0.4);
  for (std::size_t f : {std::size_t{0}, q.size() / 4, q.size() / 2 - 1}) EXPECT_NEAR(Left(q, f), 0.6, 1e-3) << f;
}

TEST(Mixer, EffectsDuckTheMusicWhileTheyPlayAndItComesBack) {
  Mixer m;
  m.SetMusic(std::make_unique<LevelMusic>(0.4f));
  Render(m, 1.5);
  ASSERT_TRUE(m.Play(Level(0.1f, 0.5)));
  auto during = Render(m, 0.5);
  // The effect is as long as the rendered stretch, so it still sounds in the last frame: the
  // ducked music plus the effect's own 0.1.
  EXPECT_NEAR(Left(during, during.size() / 2 - 1), 0.4 * Mixer::kDuckGain + 0.1, 2e-3);
  auto after = Render(m, 2.0);
  EXPECT_NEAR(Left(after, after.size() / 2 - 1), 0.4, 2e-3);
}

TEST(Mixer, PausedIsSilentHoldsTheMusicAndDropsEffects) {
  Mixer m;
  auto ramp = std::make_unique<RampMusic>();
  // The mixer owns the source from the next line on, so this pointer is good only while the mixer
  // keeps that music.
  RampMusic* music = ramp.get();
  m.SetMusic(std::move(ramp));
  Render(m, 1.5);
  const long at = music->at;
  m.SetPaused(true);
  EXPECT_FALSE(m.Play(Level(0.5f, 1.0)));
  EXPECT_EQ(Peak(Render(m, 0.5)), 0);
  EXPECT_EQ(music->at, at) << "the music moved on while paused";
  m.SetPaused(false);
  EXPECT_EQ(m.voices(), 0);
  auto resumed = Render(m, 0.01);
  // The music resumes at its old place and at full level, with no new fade. Neighbouring ramp
  // frames differ by 0.00025, so the tolerance allows a slip of about four frames, while the check
  // on the position above is exact.
  EXPECT_NEAR(Left(resumed, 0), static_cast<double>(at % 1000) / 4000.0, 1e-3);
}

TEST(Mixer, AChangeOfMusicCrossfadesOverASecond) {
  Mixer m;
  m.SetMusic(std::make_unique<LevelMusic>(0.2f));
  Render(m, 1.5);
  m.SetMusic(std::make_unique<LevelMusic>(-0.2f));
  auto fade = Render(m, 1.5);
  EXPECT_NEAR(Left(fade, 0), 0.2, 1e-3);
  // Equal power: halfway, both at cos(45 degrees), which cancel here.
  EXPECT_NEAR(Left(fade, Mixer::kCrossfadeFrames / 2), 0.0, 1e-3);
  // A quarter of the way the two levels give 0.2 * (cos 22.5° - sin 22.5°), about 0.108, so the
  // old music still leads but has clearly dropped.
  EXPECT_LT(Left(fade, Mixer::kCrossfadeFrames / 4), 0.15);
  EXPECT_NEAR(Left(fade, Mixer::kCrossfadeFrames), -0.2, 1e-3);
}

// An odd-length stereo sweep, encoded by oggenc (vorbis-tools), read round twice and a half.
TEST(OggLoop, WrapsRoundSampleExact) {
  const auto dir = FreshDir("oggloop");
  // The extra 123 frames give the file an uneven length, so its end does not fall on a round
  // boundary.
  const std::size_t frames = kSampleRate / 2 + 123;
  std::vector<std::int16_t> sweep(2 * frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    sweep[2 * i] = static_cast<std::int16_t>(12000 * std::sin(2 * std::numbers::pi * (200 + 800 * t) * t));
    sweep[2 * i + 1] = static_cast<std::int16_t>(9000 * std::sin(2 * std::numbers::pi * 330 * t));
  }
  ASSERT_EQ(audio::WriteWav(dir / "sweep.wav", sweep), "");
  const std::string cmd = "oggenc -Q -q 6 -o " + (dir / "sweep.ogg").string() + " " + (dir / "sweep.wav").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  // Vorbis is lossy, so the loop is compared with a full decode of the same file and not with the
  // sweep that went in.
  Pcm whole;
  std::string why;
  ASSERT_TRUE(audio::DecodeOgg(dir / "sweep.ogg", whole, why)) << why;
  EXPECT_EQ(whole.channels, 2);
  ASSERT_EQ(whole.frames(), frames) << "the file keeps its length";
  auto loop = audio::OpenOggLoop(dir / "sweep.ogg", why);
  ASSERT_TRUE(loop) << why;
  // Two and a half rounds cross the joint between end and start twice. Reading in chunks of 777
  // puts the joint inside a read, not between two.
  std::vector<float> out(2 * (frames * 5 / 2));
  for (std::size_t at = 0, chunk = 777; at < out.size() / 2; at += chunk)
    loop->Read(out.data() + 2 * at, static_cast<int>(std::min(chunk, out.size() / 2 - at)));
  std::size_t firstDiff = SIZE_MAX;
  for (std::size_t i = 0; i < out.size() && firstDiff == SIZE_MAX; ++i)
    if (out[i] != whole.samples[i % whole.samples.size()] / 32768.0f) firstDiff = i / 2;
  EXPECT_EQ(firstDiff, SIZE_MAX) << "frame " << firstDiff << " of " << frames << " in a loop";

  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // decoder opens the file.
  std::ofstream(dir / "noise.ogg") << "not a vorbis file";
  EXPECT_FALSE(audio::DecodeOgg(dir / "noise.ogg", whole, why));
  EXPECT_NE(why.find("noise.ogg"), std::string::npos) << why;
  EXPECT_FALSE(audio::OpenOggLoop(dir / "missing.ogg", why));
}

// ---- whole games, rendered in game time ----

struct Heard {
  int status = -1;
  std::string err;
  std::vector<std::int16_t> samples;
  std::vector<audio::Capture::Played> played;
  std::vector<audio::Capture::Mood> moods;
  std::vector<audio::Capture::Param> params;
};

Heard Listen(const std::string& script, const std::filesystem::path& data = GameData()) {
  RunOptions run;
  run.headless = true;
  run.strict = true;
  run.script = script;
  EngineOptions options;
  options.dataDir = data;
  options.saveDir = FreshDir("audiomix-save");
  ComponentRegistry registry;
  RegisterGameComponents(registry);
  Heard h;
  std::ostringstream err;
  // The callback copies what the tests need, because the results outlive the run. If it is not
  // called, the lists stay empty and the status and error text tell why.
  h.status = RunHeadless(run, options, registry, err, {}, {}, [&h](const audio::Capture& c) {
    h.samples = c.samples();
    h.played = c.played();
    h.moods = c.moods();
    h.params = c.params();
  });
  h.err = err.str();
  return h;
}

// A whole-game script of tests/scripts/, heard once for all the tests here.
const Heard& WholeGame(const std::string& name) {
  // Rendering a whole game is slow, so each script runs once per process. References into a
  // std::map survive later insertions, so a returned one stays good when another script is added.
  // A failed run is kept too and is not tried again.
  static std::map<std::string, Heard> heard;
  auto [it, fresh] = heard.try_emplace(name);
  if (fresh) it->second = Listen(std::string(KAKERA_SOURCE_DIR) + "/tests/scripts/" + name);
  return it->second;
}

const Pcm& MusicOf(const std::string& mood) {
  static std::map<std::string, Pcm> decoded;
  auto [it, fresh] = decoded.try_emplace(mood);
  // A missing or broken file is reported on the first request only. After that the empty Pcm comes
  // back from the map, so callers must check frames() before dividing by it.
  if (fresh) {
    const auto path = audio::FindMusic(GameData(), mood);
    std::string why;
    if (path.empty() || !audio::DecodeOgg(path, it->second, why))
      ADD_FAILURE() << "no music for the mood " << mood << " (built by the music target) " << why;
  }
  return it->second;
}

// The stretches where only music plays (no effect sounding or ringing out, the crossfade done,
// the switch steady), compared with the music file itself times the switch's gain.
struct MusicCheck {
  // Callers check this count too, because an empty list of wrong windows proves nothing if no
  // window was compared.
  int windows = 0;
  std::set<std::string> moods;
  std::vector<std::string> wrong;
};

MusicCheck CheckMusic(const Heard& h) {
  constexpr std::size_t kWindow = kSampleRate / 2, kSettle = 3 * kSampleRate / 2;
  const std::size_t frames = h.samples.size() / 2;
  std::vector<bool> busy(frames + 1, false);  // an effect sounds, or has just ended
  for (const auto& p : h.played) {
    Pcm clip;
    std::string why;
    // A clip that cannot be decoded is taken to last 4 s, so its stretch is still left out of the
    // comparison.
    std::size_t len = kSampleRate * 4;
    if (audio::DecodeOgg(GameData() / "sounds" / (p.clip + ".ogg"), clip, why)) len = clip.frames();
    for (std::size_t f = p.frame; f < std::min(frames, p.frame + len + kSettle); ++f) busy[f] = true;
  }
  // True when a mood change lies inside the window or up to 1.5 s before it, or a music level
  // change inside it or up to 0.1 s before. In those stretches the level is still moving and
  // cannot be compared with one gain.
  auto changes = [&](std::size_t from, std::size_t to) {
    for (const auto& m : h.moods)
      if (m.frame + kSettle > from && m.frame < to) return true;
    for (const auto& p : h.params)
      if (p.param == "BGMVol" && p.frame + kSampleRate / 10 > from && p.frame < to) return true;
    return false;
  };
  MusicCheck out;
  for (std::size_t from = 0; from + kWindow <= frames; from += kWindow) {
    const std::size_t to = from + kWindow;
    if (std::find(busy.begin() + from, busy.begin() + to, true) != busy.begin() + to || changes(from, to)) continue;
    // The loop keeps the last mood at or before the window, which relies on the capture listing
    // them in time order. The level below is found the same way, with 0 dB until the first change.
    const audio::Capture::Mood* mood = nullptr;
    for (const auto& m : h.moods)
      if (m.frame <= from) mood = &m;
    if (!mood || mood->mood == "none") continue;
    double db = 0;
    for (const auto& p : h.params)
      if (p.param == "BGMVol" && p.frame <= from) db = p.db;
    const Pcm& music = MusicOf(mood->mood);
    // Stops before the remainder by zero below. MusicOf has already reported the failure.
    if (music.frames() == 0) return out;
    std::vector<std::int16_t> want(2 * kWindow);
    for (std::size_t i = 0; i < kWindow; ++i) {
      // The music starts at its first frame when the mood begins and loops from there. With a mood
      // at frame 1000 and a track of 100 frames, output frame 1250 plays frame 250 % 100 = 50.
      const std::size_t at = (from + i - mood->frame) % music.frames();
      // A mono track goes to both channels. File samples count against 32768 and the output is
      // scaled by 32767, hence the correction, which keeps the comparison exact to the rounding.
      for (int c = 0; c < 2; ++c)
        want[2 * i + c] = static_cast<std::int16_t>(std::lround(
            music.samples[at * music.channels + (music.channels == 2 ? c : 0)] * audio::DbToGain(db) * 32767 / 32768));
    }
    std::vector<std::int16_t> diff(2 * kWindow);
    for (std::size_t i = 0; i < 2 * kWindow; ++i)
      diff[i] = static_cast<std::int16_t>(h.samples[2 * from + i] - want[i]);
    const double got = Rms(h.samples, 2 * from, 2 * to), expected = Rms(want, 0, want.size()),
                 off = Rms(diff, 0, diff.size());
    ++out.windows;
    out.moods.insert(mood->mood);
    // Within a few per cent of the file, sample by sample: the loop's place, the gain, no duck.
    if (off > 2 + 0.03 * expected) {
      // The limit grows with the music: an expected rms of 3000 allows a difference of 92. Where
      // the music is muted the expected rms is 0, and the fixed 2 is all that is allowed.
      std::ostringstream msg;
      msg << mood->mood << " at " << static_cast<double>(from) / kSampleRate << " s: rms " << got
          << " where the file at " << db << " dB gives " << expected << " (difference " << off << ")";
      out.wrong.push_back(msg.str());
    }
  }
  return out;
}

TEST(AudioMix, WholeGamesNeverClipAndPlayTheMusicOfEachMoodAtItsLevel) {
  for (const char* script : {"normal_ending.script", "perfect_ending.script"}) {
    SCOPED_TRACE(script);
    const Heard& h = WholeGame(script);
    ASSERT_EQ(h.status, 0) << h.err;
    EXPECT_EQ(h.err, "") << "every music file is there";
    ASSERT_GT(h.samples.size(), 2u * 120 * kSampleRate) << "minutes of game time";
    EXPECT_LT(Peak(h.samples), 32767);
    EXPECT_GT(h.played.size(), 300u);
    std::vector<std::string> moods;
    for (const auto& m : h.moods) moods.push_back(m.mood);
    // Title, the house, the roof, the ending scene; the normal ending comes back to the house.
    for (const char* mood : {"title", "house", "roof", "ending"})
      EXPECT_NE(std::find(moods.begin(), moods.end(), mood), moods.end()) << mood;
    MusicCheck music = CheckMusic(h);
    // At least ten seconds in half-second windows must really have been compared.
    EXPECT_GE(music.windows, 20);
    EXPECT_TRUE(music.moods.count("house") && music.moods.count("title")) << music.windows << " stretches checked";
    EXPECT_EQ(music.wrong, std::vector<std::string>{});
  }
}

// On the title: music off, then effects off too, then each back on.
TEST(AudioMix, TheSwitchesSilenceMusicAndEffects) {
  const auto dir = FreshDir("audiomix-switches");
  // The waits put the taps at 9, 12, 15 and 18 s and the end at 21 s, and the ranges below follow
  // from these times. Tapping an ON button turns its sound off, tapping an OFF button turns it on
  // again.
  std::ofstream(dir / "switches.script") << "wait 9\n"
                                            "tap Button_BGM_ON01\nwait 3\n"
                                            "tap Button_SE_ON01\nwait 3\n"
                                            "tap Button_BGM_OFF01\nwait 3\n"
                                            "tap Button_SE_OFF01\nwait 3\n";
  Heard h = Listen((dir / "switches.script").string());
  ASSERT_EQ(h.status, 0) << h.err;
  auto at = [](double s) { return 2 * static_cast<std::size_t>(s * kSampleRate); };
  EXPECT_GT(Rms(h.samples, at(8), at(9)), 300) << "the title's music";
  // Music has been off since 9, and starting at 10.5 leaves 1.5 s for everything to die away. A
  // tiny rest is allowed here, but none once both switches are off.
  EXPECT_LT(Peak(h.samples, at(10.5), at(12)), 8) << "music off, no effect";
  EXPECT_EQ(Peak(h.samples, at(12.2), at(15)), 0) << "both off";
  EXPECT_GT(Rms(h.samples, at(16.5), at(18)), 300) << "music on again";
  MusicCheck music = CheckMusic(h);
  EXPECT_GE(music.windows, 8);
  EXPECT_EQ(music.wrong, std::vector<std::string>{});
}

// The command line: a WAV of the script's game time and the ring-out after it.
TEST(AudioMix, AudioOutWritesTheRunAsAWav) {
  const auto dir = FreshDir("audiomix-cli");
  std::ofstream(dir / "wait.script") << "wait 2.5\n";
  const std::string wav = (dir / "run.wav").string();
  BinaryRun r = RunKakera("--headless --script " + (dir / "wait.script").string() + " --save-dir " +
                          (dir / "save").string() + " --audio-out " + wav);
  ASSERT_EQ(r.status, 0) << r.out;
  std::ifstream in(wav, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  // A header of 44 bytes, then 4 bytes per frame, two channels of 16 bits. Multiplying by 35
  // before dividing by 10 keeps the 3.5 s in whole numbers.
  EXPECT_EQ(bytes.size(), 44u + 4u * (kSampleRate * 35 / 10)) << "2.5 s played and 1 s after";

  r = RunKakera("--audio-out " + wav);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(FirstLine(r.out), "kakera: --audio-out works only with --headless");
}

TEST(AudioMix, AMissingEffectFailsTheStartWithItsName) {
  namespace fs = std::filesystem;
  const auto data = FreshDir("audiomix-data");
  fs::create_directories(data / "sounds");
  fs::copy(GameData() / "scenes", data / "scenes");
  // What the test does not change is linked instead of copied. The sounds folder has to be a real
  // one, so that a single clip can be left out of it.
  for (const char* dir : {"art", "locale"}) fs::create_directory_symlink(GameData() / dir, data / dir);
  for (const auto& e : fs::directory_iterator(GameData() / "sounds"))
    if (e.path().stem() != "tuto_turn") fs::copy(e.path(), data / "sounds");
  std::ofstream(data / "wait.script") << "wait 1\n";
  Heard h = Listen((data / "wait.script").string(), data);
  EXPECT_EQ(h.status, 2);
  EXPECT_NE(h.err.find("tuto_turn"), std::string::npos) << h.err;
}

// ---- every clip its own sound ----

// What kind of sound a clip is, in three rows of 16: where its energy lies (log-spaced bands
// from 60 Hz to 16 kHz, dB of the whole), how it moves in time (50 ms slices of its first
// 0.8 s, dB of the loudest) and how tonal each band is (its strongest bin over its mean, dB).
using Print = std::array<double, 48>;

Print Fingerprint(const Pcm& pcm) {
  constexpr std::size_t kN = 2048, kSlice = kSampleRate / 20;
  constexpr int kBands = 16;
  std::vector<double> power(kN / 2, 0);
  std::vector<std::complex<double>> x(kN);
  const std::size_t frames = pcm.frames();
  // The sum of the channels, not their mean. The scale does not matter, as the rows of the print
  // are ratios within one clip.
  auto mono = [&](std::size_t f) {
    double s = 0;
    for (int c = 0; c < pcm.channels; ++c) s += pcm.samples[f * pcm.channels + c];
    return s;
  };
  // Windows of 2048 frames overlap by half, which with the Hann weights below counts the inner
  // frames evenly. An empty clip still gets one pass over zeros, and the last windows are filled
  // up with zeros.
  for (std::size_t start = 0; start < std::max<std::size_t>(frames, 1); start += kN / 2) {
    for (std::size_t i = 0; i < kN; ++i)
      x[i] = (start + i < frames ? mono(start + i) : 0) *
             (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kN));
    // Iterative radix-2 FFT.
    for (std::size_t i = 1, j = 0; i < kN; ++i) {
      // Puts the input into bit-reversed order, with j as the mirror image of i, counted up from
      // the top bit. With 8 points, i = 1, 2, 3 gives j = 4, 2, 6. The test i < j swaps each pair
      // once, as a second swap would undo the first.
      std::size_t bit = kN >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j ^= bit;
      if (i < j) std::swap(x[i], x[j]);
    }
    // Merges blocks of 2, 4, 8 and so on up to kN, so kN must be a power of two. wk turns by one
    // step of w for each k.
    for (std::size_t len = 2; len <= kN; len <<= 1) {
      const std::complex<double> w = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
      for (std::size_t i = 0; i < kN; i += len) {
        std::complex<double> wk = 1;
        for (std::size_t k = 0; k < len / 2; ++k, wk *= w) {
          auto u = x[i + k], v = x[i + k + len / 2] * wk;
          x[i + k] = u + v;
          x[i + k + len / 2] = u - v;
        }
      }
    }
    // The input is real, so the upper half of the spectrum mirrors the lower and can be left out.
    for (std::size_t k = 0; k < kN / 2; ++k) power[k] += std::norm(x[k]);
  }
  Print print{};
  std::array<double, kBands> energy{}, peak{};
  std::array<int, kBands> bins{};
  double total = 1e-12;
  for (std::size_t k = 1; k < kN / 2; ++k) {
    const double hz = static_cast<double>(k) * kSampleRate / kN;
    // Bands of equal ratio: 1000 Hz gives 16 * ln(16.67) / ln(266.7) = 8.06, so band 8. floor
    // matters below 60 Hz: 50 Hz gives -0.52, which a bare cast would round to band 0, while floor
    // makes it -1 and the next line drops it.
    const int b = static_cast<int>(std::floor(kBands * std::log(hz / 60) / std::log(16000.0 / 60)));
    if (b < 0 || b >= kBands) continue;
    energy[b] += power[k];
    peak[b] = std::max(peak[b], power[k]);
    ++bins[b];
    total += power[k];
  }
  // The floor of -40 dB keeps near-silent bands from ruling the distance between two clips; the
  // tiny addend avoids the logarithm of 0.
  auto db = [](double ratio) { return std::max(-40.0, 10 * std::log10(ratio + 1e-12)); };
  std::array<double, kBands> slices{};
  // Sixteen slices of 50 ms. The slices after the end of a short clip stay at 0 and come out as
  // -40 dB.
  for (std::size_t f = 0; f < std::min(frames, kSlice * kBands); ++f) slices[f / kSlice] += mono(f) * mono(f);
  const double loudest = *std::max_element(slices.begin(), slices.end()) + 1e-12;
  for (int b = 0; b < kBands; ++b) {
    print[b] = db(energy[b] / total);
    print[kBands + b] = db(slices[b] / loudest);
    // Peak over mean, with the mean as energy / bins. A flat band gives 0 dB, and a band of 10
    // bins with all its energy in one gives 10 dB. A band without energy gets 0, which avoids a
    // division by zero.
    print[2 * kBands + b] = energy[b] > 0 ? std::min(40.0, db(peak[b] * bins[b] / energy[b])) : 0;
  }
  return print;
}

// The mean over the 48 values, so the three rows weigh the same. Two prints that differ by 3 dB in
// one whole row and agree in the others are 1 dB apart.
double Distance(const Print& a, const Print& b) {
  double d = 0;
  for (std::size_t i = 0; i < a.size(); ++i) d += std::fabs(a[i] - b[i]);
  return d / static_cast<double>(a.size());
}

// clip -> family, from the table the sounds are made from.
std::map<std::string, std::string> Families() {
  std::ifstream in(std::string(KAKERA_SOURCE_DIR) + "/tools/sounds/effects.tsv");
  std::map<std::string, std::string> out;
  for (std::string line; std::getline(in, line);) {
    // Skips empty lines, comments and the heading row. Of the other rows just the first two
    // columns are read.
    if (line.empty() || line[0] == '#' || line.rfind("clip\t", 0) == 0) continue;
    std::istringstream row(line);
    std::string clip, family;
    if (row >> clip >> family) out[clip] = family;
  }
  return out;
}

TEST(AudioMix, EveryClipPlayedSoundsUnlikeTheClipsOfOtherFamilies) {
  // Mean difference in dB under which two clips would pass for the same sound. The closest
  // clips of different families, both soft rustles, lie about 1.5 dB apart; one sound under two
  // names lies at 0.
  constexpr double kApart = 1.0;
  std::set<std::string> played;
  for (const char* script : {"normal_ending.script", "perfect_ending.script"})
    for (const auto& p : WholeGame(script).played) played.insert(p.clip);
  ASSERT_GT(played.size(), 40u);
  const auto families = Families();
  std::map<std::string, Print> prints;
  for (const std::string& clip : played) {
    EXPECT_TRUE(families.count(clip)) << clip << " has no row in tools/sounds/effects.tsv";
    Pcm pcm;
    std::string why;
    ASSERT_TRUE(audio::DecodeOgg(GameData() / "sounds" / (clip + ".ogg"), pcm, why)) << why;
    // A level of -3 dB is a factor of 0.708, so the highest sample allowed is 23198, with 1 added
    // for rounding.
    EXPECT_LE(Peak(pcm.samples), static_cast<int>(32767 * std::pow(10, -3 / 20.0)) + 1)
        << clip << " peaks over -3 dBFS";
    prints[clip] = Fingerprint(pcm);
  }
  double closest = 1e9;
  std::string closestPair;
  std::vector<std::string> alike;
  for (auto a = prints.begin(); a != prints.end(); ++a)
    for (auto b = std::next(a); b != prints.end(); ++b) {
      auto fa = families.find(a->first), fb = families.find(b->first);
      // Clips of one family may sound alike, so just pairs from different families are compared. A
      // clip without a row has already failed above and is passed over here.
      if (fa == families.end() || fb == families.end() || fa->second == fb->second) continue;
      const double d = Distance(a->second, b->second);
      if (d < closest) {
        closest = d;
        closestPair = a->first + " (" + fa->second + ") and " + b->first + " (" + fb->second + ")";
      }
      if (d <= kApart) alike.push_back(a->first + " and " + b->first + ": " + std::to_string(d) + " dB");
    }
  EXPECT_EQ(alike, std::vector<std::string>{}) << "closest: " << closestPair << " at " << closest << " dB";
}

}  // namespace
}  // namespace kakera::testing
