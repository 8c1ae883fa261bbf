#include "app/window/Audio.h"

#include <SDL.h>

#include <algorithm>

namespace kakera::window {

namespace {
constexpr int kMusicChannel = 0;  // reserved: effects never take it
constexpr int kChannels = 17;

Mix_Chunk* Chunk(Pcm& pcm) {
  return Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()), static_cast<Uint32>(pcm.size() * sizeof(pcm[0])));
}

int MixVolume(double gain) { return static_cast<int>(std::clamp(gain, 0.0, 1.0) * MIX_MAX_VOLUME + 0.5); }
}  // namespace

MixerAudio::~MixerAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
  Mix_FreeChunk(music_);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::Open() {
  // Once: without a device every later try would fail the same way, and each costs a driver probe.
  if (tried_) return;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log_("info", std::string("no sound: ") + SDL_GetError());
    return;
  }
  // No format changes allowed, so SDL converts and the raw chunks below stay valid as made.
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    log_("info", std::string("no sound: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);
  for (int i = 0; i < kSoundCount; ++i) {
    pcm_[i] = MakeSound(static_cast<Sound>(i));
    chunks_[i] = Chunk(pcm_[i]);
  }
  musicPcm_ = MakeMusicLoop();
  music_ = Chunk(musicPcm_);
  ApplyVolumes();
  if (music_) Mix_PlayChannel(kMusicChannel, music_, -1);
  if (paused_) Mix_Pause(-1);
}

void MixerAudio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (!open_) return;
  if (paused) Mix_Pause(-1);
  else Mix_Resume(-1);
}

void MixerAudio::PlayClip(std::string_view clip) {
  if (!open_ || paused_) return;
  // Overlapping plays each take a free channel; with none free the play is dropped.
  if (Mix_Chunk* c = chunks_[static_cast<std::size_t>(SoundForClip(clip))]) Mix_PlayChannel(-1, c, 0);
}

void MixerAudio::SetParam(std::string_view param, double db) {
  if (param == "BGMVol") musicGain_ = DbToGain(db);
  else if (param == "SEVol") effectGain_ = DbToGain(db);
  else return;
  ApplyVolumes();
}

void MixerAudio::ApplyVolumes() {
  if (!open_) return;
  Mix_Volume(kMusicChannel, MixVolume(musicGain_));
  for (int ch = kMusicChannel + 1; ch < kChannels; ++ch) Mix_Volume(ch, MixVolume(effectGain_));
}

}  // namespace kakera::window
