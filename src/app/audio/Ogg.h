// SPDX-License-Identifier: GPL-3.0-or-later
// Ogg Vorbis files through libvorbisfile: whole effects, and music read a little at a time.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "app/audio/Pcm.h"

namespace kakera::audio {

// The whole file into `out`; false with a reason naming the file when it is unreadable, not
// Vorbis, not at kSampleRate or has more than two channels.
bool DecodeOgg(const std::filesystem::path& path, Pcm& out, std::string& why);

// A music file that loops sample-exact, decoded as it plays: a long track stays a few pages of
// memory instead of megabytes. Null with a reason for a file DecodeOgg would refuse.
std::unique_ptr<MusicSource> OpenOggLoop(const std::filesystem::path& path, std::string& why);

}  // namespace kakera::audio
