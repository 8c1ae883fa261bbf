// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/audio/Wav.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "app/audio/Pcm.h"

namespace kakera::audio {

namespace {

// Writes a whole WAV file in one go: the header and samples are built in memory byte by byte, low
// byte first, whatever the machine's own order.
void Put(std::string& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

}  // namespace

std::string WriteWav(const std::filesystem::path& path, const std::vector<std::int16_t>& stereo) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(stereo.size() * 2);
  std::string head = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for the
  // data chunk's head. 400 bytes of samples give 436.
  Put(head, 36 + dataBytes, 4);
  head += "WAVEfmt ";
  Put(head, 16, 4);
  Put(head, 1, 2);  // PCM
  Put(head, 2, 2);  // channels
  Put(head, kSampleRate, 4);
  Put(head, kSampleRate * 4, 4);  // bytes a second
  Put(head, 4, 2);                // bytes a frame
  Put(head, 16, 2);
  head += "data";
  Put(head, dataBytes, 4);
  std::string body;
  body.reserve(dataBytes);
  for (std::int16_t s : stereo) Put(body, static_cast<std::uint16_t>(s), 2);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << head << body;
  // Closed before the test, so that a failure in the last flush still counts.
  out.close();
  if (!out) return std::strerror(errno ? errno : EIO);
  return {};
}

}  // namespace kakera::audio
