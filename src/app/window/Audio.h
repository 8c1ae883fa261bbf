// SPDX-License-Identifier: GPL-3.0-or-later
// The sound device: SDL opens it and its callback pulls samples from the game's own mixer.
#pragma once
#include <SDL.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/GameAudio.h"
#include "engine/EngineOptions.h"

namespace kakera::window {

class DeviceAudio : public AudioOut {
 public:
  // Lines for the log ("info", "warning", "error"; text).
  DeviceAudio(const std::filesystem::path& dataDir, LogSink log) : log_(log), audio_(dataDir, log) {}
  ~DeviceAudio() override;
  DeviceAudio(const DeviceAudio&) = delete;
  DeviceAudio& operator=(const DeviceAudio&) = delete;

  // The clips the scenes bind; "no sound file for clip ..." when one has no file, else empty.
  std::string Expect(const std::vector<std::string>& clips) { return audio_.Expect(clips); }
  // Opens the device and starts the music, on the first call only. Without a device the game
  // stays silent.
  void Open();
  // While the window is minimised or without focus: music and effects hold where they are, and
  // effects asked for meanwhile are dropped.
  void SetPaused(bool paused);
  // What the player sees picks the music (audio::MoodFor).
  void SetView(std::string_view scene, std::string_view view);
  void PlayClip(std::string_view clip) override;
  void SetParam(std::string_view param, double db) override;

 private:
  static void Pull(void* self, Uint8* stream, int len);

  LogSink log_;
  audio::GameAudio audio_;
  std::string mood_;  // wanted; taken up once the device is open
  bool tried_ = false;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace kakera::window
