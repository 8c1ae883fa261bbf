// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/Audio.h"

#include <chrono>

#include "app/audio/Mood.h"

namespace kakera::window {

DeviceAudio::~DeviceAudio() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for a callback still running
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DeviceAudio::Pull(void* self, Uint8* stream, int len) {
  static_cast<DeviceAudio*>(self)->audio_.Render(reinterpret_cast<std::int16_t*>(stream), len / 4);
}

void DeviceAudio::Open() {
  // Once: without a device every later try would fail the same way, and each costs a driver probe.
  if (tried_) return;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_("info", std::string("no sound: ") + SDL_GetError());
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  SDL_AudioSpec want{}, have{};
  want.freq = audio::kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;  // 23 ms a wake-up
  want.callback = &DeviceAudio::Pull;
  want.userdata = this;
  // No changes allowed: SDL converts to whatever the hardware takes.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    log_("info", std::string("no sound: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  audio_.SetMood(mood_);
  const bool paused = audio_.paused();
  auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  log_("info", "sound: device open and the music started in " + std::to_string(static_cast<int>(ms)) + " ms");
  SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void DeviceAudio::SetPaused(bool paused) {
  audio_.SetPaused(paused);
  // A paused device wakes nobody: a minimised game costs no sound work.
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void DeviceAudio::SetView(std::string_view scene, std::string_view view) {
  std::string_view mood = audio::MoodFor(scene, view);
  if (mood.empty() || mood == mood_) return;
  mood_ = std::string(mood);
  if (device_) audio_.SetMood(mood_);
}

void DeviceAudio::PlayClip(std::string_view clip) {
  if (device_) audio_.PlayClip(clip);
}

void DeviceAudio::SetParam(std::string_view param, double db) { audio_.SetParam(param, db); }

}  // namespace kakera::window
