// Sound through SDL_mixer: synthesised effects on their own channels, music on a reserved one.
#pragma once
#include <SDL_mixer.h>

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "app/window/Synth.h"
#include "engine/EngineOptions.h"

namespace kakera::window {

class MixerAudio : public AudioOut {
 public:
  // Lines for the log ("info", text).
  explicit MixerAudio(LogSink log) : log_(std::move(log)) {}
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Opens the device and starts the music, on the first call only. Without a device the game
  // stays silent.
  void Open();
  // While the window is minimised or without focus: music and effects hold where they are, and
  // effects asked for meanwhile are dropped.
  void SetPaused(bool paused);
  void PlayClip(std::string_view clip) override;
  void SetParam(std::string_view param, double db) override;

 private:
  void ApplyVolumes();

  LogSink log_;
  bool tried_ = false;
  bool open_ = false;
  bool paused_ = false;
  std::array<Pcm, kSoundCount> pcm_;  // the chunks point into these
  std::array<Mix_Chunk*, kSoundCount> chunks_{};
  Pcm musicPcm_;
  Mix_Chunk* music_ = nullptr;
  double musicGain_ = 1, effectGain_ = 1;
};

}  // namespace kakera::window
