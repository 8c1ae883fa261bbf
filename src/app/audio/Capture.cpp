// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/audio/Capture.h"

namespace kakera::audio {

void Capture::Sync(Micros now, std::string_view mood) {
  const auto until = static_cast<std::size_t>(now * kSampleRate / 1000000);
  // Time up to `now` is rendered before the mood changes, so it still sounds with the old music. A
  // `now` already covered renders nothing.
  if (until > frames()) {
    const std::size_t from = frames();
    samples_.resize(2 * until);
    audio_.Render(samples_.data() + 2 * from, static_cast<int>(until - from));
  }
  audio_.SetMood(mood);
  if (!audio_.mood().empty() && (moods_.empty() || moods_.back().mood != audio_.mood()))
    moods_.push_back(Mood{frames(), std::string(audio_.mood())});
}

void Capture::PlayClip(std::string_view clip) {
  // frames() is where the last Sync stopped, so call Sync first for the clip to start at the
  // current time.
  played_.push_back(Played{frames(), std::string(clip)});
  audio_.PlayClip(clip);
}

void Capture::SetParam(std::string_view param, double db) {
  params_.push_back(Param{frames(), std::string(param), db});
  audio_.SetParam(param, db);
}

}  // namespace kakera::audio
