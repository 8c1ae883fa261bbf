// SPDX-License-Identifier: GPL-3.0-or-later
// What the game hears, whoever pulls the samples (the sound device's thread, or the headless
// capture in game time): the effects from <data>/sounds/<clip>.ogg, the music of each mood from
// <data>/music/ or music/ beside the executable, and the switches, all through one Mixer.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/Mixer.h"
#include "engine/EngineOptions.h"

namespace kakera::audio {

class GameAudio {
 public:
  // `log` takes ("warning", text) for a missing music file and ("error", text) for a clip with
  // no sound.
  GameAudio(std::filesystem::path dataDir, LogSink log);

  // Where a clip's file must be.
  std::filesystem::path EffectPath(std::string_view clip) const;
  // The clips the game may play: "no sound file for clip 'x': PATH" for the first without its
  // file, else empty. Each is decoded on its first play (a millisecond or two; all at once
  // would hold up the start by a tenth of a second).
  std::string Expect(const std::vector<std::string>& clips);
  // Decodes every expected clip now; the first failure is the result, empty when all went in.
  std::string LoadEffects();

  void PlayClip(std::string_view clip);
  void SetParam(std::string_view param, double db);
  void SetPaused(bool paused);
  bool paused();
  // A new mood crossfades to its music; the same mood, or empty, changes nothing.
  void SetMood(std::string_view mood);
  std::string_view mood() const { return mood_; }
  void Render(std::int16_t* stereo, int frames);

 private:
  std::filesystem::path dataDir_;
  LogSink log_;
  // Expected clips; null until decoded.
  std::map<std::string, std::shared_ptr<const Pcm>, std::less<>> effects_;
  std::string Decode(const std::string& clip, std::shared_ptr<const Pcm>& into) const;
  std::set<std::string, std::less<>> reported_;  // clips and moods logged once already
  std::string mood_;
  std::mutex mutex_;  // guards mixer_: Render runs on the device's thread
  Mixer mixer_;
};

// music/<mood>.ogg under the data folder, else beside the executable (the build's own); empty
// when neither exists.
std::filesystem::path FindMusic(const std::filesystem::path& dataDir, std::string_view mood);

}  // namespace kakera::audio
