/*
 * Decodes an Ogg Vorbis file held in memory into an AudioClip of interleaved float samples.
 * DecodeVorbis wraps the bytes in a MemoryFile, which libvorbisfile reads through Read, Seek and
 * Tell; it then checks the format, pulls blocks until the stream ends and passes the samples to
 * AudioClip::Create. Failures come back in the result's error, prefixed with `source`. The decoder
 * registers itself for "ogg" during static initialisation.
 */
#include "platform/sdl/vorbis_decoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/audio_decoders.h"

namespace tov::sdl {
namespace {

// libvorbisfile reads through callbacks; these serve it the bytes in memory.
struct MemoryFile {
  // Borrowed, not owned: the vector has to outlive the decoder that reads from it.
  const std::vector<unsigned char>* bytes;
  size_t pos = 0;
};

// Follows fread: the result counts whole items, and 0 means the end. With 10 bytes left, a request
// for 4096 items of size 1 copies 10 and returns 10. Seek keeps pos within the file, so `left`
// cannot wrap around.
size_t Read(void* out, size_t size, size_t count, void* self) {
  auto* f = static_cast<MemoryFile*>(self);
  const size_t want = size * count;
  const size_t left = f->bytes->size() - f->pos;
  const size_t n = std::min(want, left);
  if (n > 0) std::memcpy(out, f->bytes->data() + f->pos, n);
  f->pos += n;
  return size == 0 ? 0 : n / size;
}

int Seek(void* self, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(self);
  const auto size = static_cast<ogg_int64_t>(f->bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(f->pos);
  if (whence == SEEK_END) base = size;
  // SEEK_SET leaves base at 0. Landing exactly on the end is allowed: in a file of 1000 bytes,
  // SEEK_END with offset 0 gives 1000, which Tell then reports as the length. A target outside the
  // file leaves pos alone.
  const ogg_int64_t to = base + offset;
  if (to < 0 || to > size) return -1;
  f->pos = static_cast<size_t>(to);
  return 0;
}

long Tell(void* self) {
  return static_cast<long>(static_cast<MemoryFile*>(self)->pos);
}

const char* OpenErrorText(int code) {
  switch (code) {
    case OV_ENOTVORBIS:
      return "not an Ogg Vorbis file";
    case OV_EVERSION:
      return "a Vorbis version this decoder does not know";
    case OV_EBADHEADER:
      return "a damaged Vorbis header";
    case OV_EREAD:
      return "the file could not be read";
    default:
      return "not a readable Ogg Vorbis file";
  }
}

AudioClipLoadResult Fail(const std::string& source, const std::string& what) {
  AudioClipLoadResult r;
  r.error = source + ": " + what;
  return r;
}

[[maybe_unused]] const bool kRegistered = [] {
  AudioDecoders::Register("ogg", &DecodeVorbis);
  return true;
}();

}  // namespace

AudioClipLoadResult DecodeVorbis(const std::vector<unsigned char>& bytes, std::string name,
                                 const std::string& source) {
  MemoryFile file{&bytes, 0};
  OggVorbis_File vf;
  // The close callback is null because the caller owns the bytes.
  const ov_callbacks callbacks{&Read, &Seek, nullptr, &Tell};
  if (const int rc = ov_open_callbacks(&file, &vf, nullptr, 0, callbacks); rc != 0)
    return Fail(source, OpenErrorText(rc));
  // Set up only after a successful open; it clears the decoder on each return below, errors
  // included.
  struct Closer {
    OggVorbis_File* vf;
    ~Closer() { ov_clear(vf); }
  } closer{&vf};

  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0)
    return Fail(source, "only mono and stereo Vorbis files play");
  const int channels = info->channels;
  const int rate = static_cast<int>(info->rate);

  std::vector<float> samples;
  // The total counts samples per channel, so 44100 in stereo reserve 88200 floats. It is negative
  // when unknown, and the vector then simply grows.
  if (const ogg_int64_t total = ov_pcm_total(&vf, -1); total > 0)
    samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels));
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long frames = ov_read_float(&vf, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames < 0) {
      // A hole in the stream (OV_HOLE) is skipped; anything else is damage.
      if (frames == OV_HOLE) continue;
      return Fail(source, "the Vorbis stream is damaged after " +
                              std::to_string(samples.size() / static_cast<size_t>(channels)) +
                              " samples");
    }
    // A chained file can start a new section with its own format, but the clip has a single
    // channel count.
    if (ov_info(&vf, section)->channels != channels)
      return Fail(source, "the channel count changes inside the file");
    // The decoder keeps one array per channel; they are woven into left, right, left, right before
    // the next read reuses them.
    for (long f = 0; f < frames; ++f)
      for (int c = 0; c < channels; ++c) samples.push_back(pcm[c][f]);
  }
  if (samples.empty()) return Fail(source, "the Vorbis stream holds no sound");
  AudioClipLoadResult r;
  r.clip = AudioClip::Create(std::move(name), channels, std::move(samples), rate);
  if (!r.clip) r.error = source + ": the decoded sound is not a valid clip";
  return r;
}

}  // namespace tov::sdl
