// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/audio/GameAudio.h"

#include "app/audio/Ogg.h"

namespace kakera::audio {

std::filesystem::path FindMusic(const std::filesystem::path& dataDir, std::string_view mood) {
  const std::string file = std::string(mood) + ".ogg";
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  // The data folder comes first, so its file wins over one beside the executable. If the link
  // cannot be read, the second entry is empty and skipped.
  for (const std::filesystem::path& dir :
       {dataDir / "music", ec ? std::filesystem::path() : exe.parent_path() / "music"})
    if (!dir.empty() && std::filesystem::is_regular_file(dir / file, ec)) return dir / file;
  return {};
}

GameAudio::GameAudio(std::filesystem::path dataDir, LogSink log) : dataDir_(std::move(dataDir)), log_(std::move(log)) {}

std::filesystem::path GameAudio::EffectPath(std::string_view clip) const {
  return dataDir_ / "sounds" / (std::string(clip) + ".ogg");
}

std::string GameAudio::Expect(const std::vector<std::string>& clips) {
  std::error_code ec;
  for (const std::string& clip : clips) {
    if (!std::filesystem::is_regular_file(EffectPath(clip), ec))
      return "no sound file for clip '" + clip + "': " + EffectPath(clip).string();
    // A clip that is already decoded keeps its samples when it is expected again.
    effects_.try_emplace(clip);
  }
  return {};
}

std::string GameAudio::Decode(const std::string& clip, std::shared_ptr<const Pcm>& into) const {
  auto pcm = std::make_shared<Pcm>();
  std::string why;
  if (!DecodeOgg(EffectPath(clip), *pcm, why)) return "sound of clip '" + clip + "': " + why;
  // Set only on success: after a failure the entry stays null, and the next play or LoadEffects
  // tries again.
  into = std::move(pcm);
  return {};
}

std::string GameAudio::LoadEffects() {
  for (auto& [clip, pcm] : effects_)
    if (!pcm)
      if (std::string why = Decode(clip, pcm); !why.empty()) return why;
  return {};
}

void GameAudio::PlayClip(std::string_view clip) {
  auto it = effects_.find(clip);
  // Decoding happens before the lock is taken, so it does not hold up Render. effects_ itself is
  // not guarded by the mutex.
  if (it != effects_.end() && !it->second) {
    if (std::string why = Decode(it->first, it->second); !why.empty()) {
      // A clip that keeps failing is logged once, though each play tries to decode it again.
      if (reported_.insert("clip " + it->first).second && log_) log_("error", why);
      return;
    }
  }
  if (it == effects_.end()) {
    if (reported_.insert("clip " + std::string(clip)).second && log_)
      log_("error", "no sound for clip '" + std::string(clip) + "': no scene binds it");
    return;
  }
  std::lock_guard lock(mutex_);
  // The mixer gets its own share of the samples.
  mixer_.Play(it->second);
}

void GameAudio::SetParam(std::string_view param, double db) {
  std::lock_guard lock(mutex_);
  // Decibels become a factor: -20 gives 0.1, and -80 or less gives silence. Other parameter names
  // are ignored.
  if (param == "BGMVol") mixer_.SetMusicGain(DbToGain(db));
  else if (param == "SEVol") mixer_.SetEffectGain(DbToGain(db));
}

void GameAudio::SetPaused(bool paused) {
  std::lock_guard lock(mutex_);
  mixer_.SetPaused(paused);
}

bool GameAudio::paused() {
  std::lock_guard lock(mutex_);
  return mixer_.paused();
}

void GameAudio::SetMood(std::string_view mood) {
  if (mood.empty() || mood == mood_) return;
  // Stored before the file is looked for, so a mood without music is not searched for again until
  // the mood changes.
  mood_ = std::string(mood);
  std::unique_ptr<MusicSource> music;
  if (mood != "none") {
    // Opened here, not on the device's thread: reading a file's headers takes a while.
    const std::filesystem::path path = FindMusic(dataDir_, mood);
    // The text for a file that was not found; OpenOggLoop gets the same string for its own reason.
    std::string why = "no music file " + mood_ + ".ogg in " + (dataDir_ / "music").string() + " or beside the game";
    if (!path.empty()) music = OpenOggLoop(path, why);
    if (!music && reported_.insert("mood " + mood_).second && log_)
      log_("warning", why + "; playing on without the " + mood_ + " music");
  }
  std::lock_guard lock(mutex_);
  // For "none" or a missing file `music` is null, and the old music fades out to silence.
  mixer_.SetMusic(std::move(music));
}

void GameAudio::Render(std::int16_t* stereo, int frames) {
  std::lock_guard lock(mutex_);
  mixer_.Render(stereo, frames);
}

}  // namespace kakera::audio
