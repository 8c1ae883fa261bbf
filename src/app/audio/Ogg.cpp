// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/audio/Ogg.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace kakera::audio {

namespace {

// Decodes Ogg Vorbis through libvorbisfile in two ways that share OpenChecked, which refuses a
// stream of another rate or with more than two channels. DecodeOgg reads a whole file into one Pcm
// and gives up at the first damaged page. OpenOggLoop keeps the decoder open inside an OggLoop,
// whose Read decodes on demand, turns mono into stereo and seeks back at the end. Both ask ov_read
// for signed two-byte samples in the machine's own byte order, so the bytes can be used as int16
// without swapping.
constexpr int kHostOrder = std::endian::native == std::endian::big ? 1 : 0, kSixteenBits = 2, kSigned = 1;

// Opens and checks the stream; on failure `vf` is cleared already.
bool OpenChecked(const std::filesystem::path& path, OggVorbis_File& vf, int& channels, std::string& why) {
  if (ov_fopen(path.c_str(), &vf) != 0) {
    why = "cannot read '" + path.string() + "' as Ogg Vorbis";
    return false;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->rate != kSampleRate || info->channels < 1 || info->channels > 2) {
    why = "'" + path.string() + "' is not " + std::to_string(kSampleRate) + " Hz mono or stereo";
    ov_clear(&vf);
    return false;
  }
  channels = info->channels;
  return true;
}

class OggLoop : public MusicSource {
 public:
  // The decoder's state points into itself: it is opened in place, never copied.
  bool Open(const std::filesystem::path& path, std::string& why) {
    if (!OpenChecked(path, vf_, channels_, why)) return false;
    // Set before the length check, so that the destructor also clears a stream refused for holding
    // no sound.
    open_ = true;
    if (ov_pcm_total(&vf_, -1) <= 0) {
      why = "'" + path.string() + "' holds no sound";
      return false;
    }
    return true;
  }
  OggLoop() = default;
  ~OggLoop() override {
    if (open_) ov_clear(&vf_);
  }
  OggLoop(const OggLoop&) = delete;
  OggLoop& operator=(const OggLoop&) = delete;

  void Read(float* stereo, int frames) override {
    int done = 0;
    while (done < frames) {
      if (broken_) {
        std::fill(stereo + 2 * done, stereo + 2 * frames, 0.0f);
        return;
      }
      // Whole frames that fit in chunk_: for 3000 stereo frames the first pass asks for at most
      // 2048, which is 4096 samples or 8192 bytes. ov_read may return fewer, hence the loop.
      const int want = std::min(frames - done, kChunk / channels_) * channels_;
      int section = 0;
      long got = ov_read(&vf_, reinterpret_cast<char*>(chunk_), want * 2, kHostOrder, kSixteenBits, kSigned, &section);
      if (got == 0) {
        // The end: straight back to sample 0, so the loop has no gap.
        if (ov_pcm_seek(&vf_, 0) != 0 || emptyPasses_++ > 1) broken_ = true;
        continue;
      }
      if (got < 0) {  // a damaged page: skip it
        // Counted over the loop's whole life: the 65th error turns the music to silence for good.
        if (++errors_ > 64) broken_ = true;
        continue;
      }
      emptyPasses_ = 0;
      const int n = static_cast<int>(got / 2 / channels_);
      for (int i = 0; i < n; ++i) {
        // -32768 becomes -1 and 32767 just under 1; mono goes to both sides.
        float l = chunk_[i * channels_] / 32768.0f;
        float r = channels_ == 2 ? chunk_[i * 2 + 1] / 32768.0f : l;
        stereo[2 * (done + i)] = l;
        stereo[2 * (done + i) + 1] = r;
      }
      done += n;
    }
  }

 private:
  static constexpr int kChunk = 4096;  // samples
  OggVorbis_File vf_{};
  bool open_ = false;
  int channels_ = 1;
  std::int16_t chunk_[kChunk];
  int emptyPasses_ = 0, errors_ = 0;
  bool broken_ = false;
};

}  // namespace

bool DecodeOgg(const std::filesystem::path& path, Pcm& out, std::string& why) {
  OggVorbis_File vf;
  int channels = 0;
  if (!OpenChecked(path, vf, channels, why)) return false;
  out.channels = channels;
  out.samples.clear();
  // Only saves reallocations; the samples really decoded set the size.
  if (ogg_int64_t total = ov_pcm_total(&vf, -1); total > 0)
    out.samples.reserve(static_cast<std::size_t>(total) * static_cast<std::size_t>(channels));
  char buf[8192];
  for (;;) {
    int section = 0;
    long got = ov_read(&vf, buf, sizeof buf, kHostOrder, kSixteenBits, kSigned, &section);
    if (got == 0) break;
    if (got < 0) {
      why = "'" + path.string() + "' is damaged";
      ov_clear(&vf);
      return false;
    }
    const std::size_t at = out.samples.size();
    out.samples.resize(at + static_cast<std::size_t>(got) / 2);
    std::memcpy(out.samples.data() + at, buf, static_cast<std::size_t>(got));
  }
  ov_clear(&vf);
  return true;
}

std::unique_ptr<MusicSource> OpenOggLoop(const std::filesystem::path& path, std::string& why) {
  auto loop = std::make_unique<OggLoop>();
  if (!loop->Open(path, why)) return nullptr;
  return loop;
}

}  // namespace kakera::audio
