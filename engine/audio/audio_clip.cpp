/*
 * Builds audio clips from raw samples, generated tones and WAV bytes. Clips that carry samples are
 * finished by the three-argument Create, which checks the frame layout and limits the values;
 * audio at another rate goes through Resample first. CreateSilent bypasses that path and sets a
 * frame count without data. Create and the generators report bad input with a log line and a null
 * clip, while the WAV functions return an error text prefixed with the source.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>

#include "engine/core/log.h"

namespace tov {
namespace {

// Assembles little-endian bytes one by one, so neither the host's byte order nor the pointer's
// alignment matters. The casts come before the shifts so the top byte is not shifted into an int's
// sign bit.
uint32_t U32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

AudioClipLoadResult Fail(const std::string& source, const std::string& what) {
  AudioClipLoadResult r;
  r.error = source + ": " + what;
  return r;
}

// Linear interpolation from one rate to kSampleRate, per channel.
std::vector<float> Resample(const std::vector<float>& in, int channels, int fromRate) {
  // Needs at least one whole frame, which both callers check; with none, the index clamps below
  // would reach -1.
  const int64_t inFrames = static_cast<int64_t>(in.size()) / channels;
  // Input frames per output frame: 22050 Hz gives 0.5, so 100 frames become 200.
  const double ratio = static_cast<double>(fromRate) / AudioClip::kSampleRate;
  const int64_t outFrames =
      std::max<int64_t>(1, static_cast<int64_t>(std::llround(inFrames / ratio)));
  std::vector<float> out(static_cast<size_t>(outFrames * channels));
  for (int64_t f = 0; f < outFrames; ++f) {
    // Computed from f each time rather than summed, so rounding errors do not build up. At ratio
    // 0.5, output frame 3 lies at 1.5, halfway between input frames 1 and 2.
    const double src = f * ratio;
    const int64_t i0 = std::min<int64_t>(static_cast<int64_t>(src), inFrames - 1);
    // At the end both indices meet on the last frame, so the tail holds its value instead of
    // reading past the input.
    const int64_t i1 = std::min<int64_t>(i0 + 1, inFrames - 1);
    const float t = static_cast<float>(src - static_cast<double>(i0));
    for (int c = 0; c < channels; ++c) {
      const float a = in[static_cast<size_t>(i0 * channels + c)];
      const float b = in[static_cast<size_t>(i1 * channels + c)];
      out[static_cast<size_t>(f * channels + c)] = a + (b - a) * t;
    }
  }
  return out;
}

}  // namespace

AudioClipPtr AudioClip::Create(std::string name, int channels, std::vector<float> samples) {
  if (channels != 1 && channels != 2) {
    Log::Error("AudioClip '" + name + "': " + std::to_string(channels) +
               " channels (only mono and stereo clips exist)");
    return nullptr;
  }
  if (samples.empty() || samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Error("AudioClip '" + name + "': " + std::to_string(samples.size()) +
               " samples is not a whole, non-zero number of frames of " + std::to_string(channels) +
               " channels");
    return nullptr;
  }
  // The constructor is private, so make_shared could not call it.
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frames_ = static_cast<int64_t>(samples.size()) / channels;
  clip->length_ = static_cast<float>(static_cast<double>(clip->frames_) / kSampleRate);
  // NaN and infinities become silence; clamp alone would let NaN through.
  for (float& s : samples) s = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
  clip->data_ = std::move(samples);
  return clip;
}

AudioClipPtr AudioClip::Create(std::string name, int channels, std::vector<float> samples,
                               int sampleRate) {
  // Repeats the layout checks of Create so that bad input skips Resample, which divides by
  // channels, and is reported by Create. With a rate of zero or less the samples are taken to be
  // at kSampleRate already.
  if (sampleRate > 0 && sampleRate != kSampleRate && (channels == 1 || channels == 2) &&
      !samples.empty() && samples.size() % static_cast<size_t>(channels) == 0)
    samples = Resample(samples, channels, sampleRate);
  return Create(std::move(name), channels, std::move(samples));
}

AudioClipPtr AudioClip::CreateSilent(std::string name, float lengthSeconds) {
  // The negated comparison catches NaN as well as negatives. Zero is accepted and gives a clip of
  // no frames.
  if (!(lengthSeconds >= 0.0f) || !std::isfinite(lengthSeconds)) {
    Log::Error("AudioClip '" + name + "': length " + std::to_string(lengthSeconds) +
               " s is not a non-negative number");
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->name_ = std::move(name);
  clip->frames_ =
      static_cast<int64_t>(std::llround(static_cast<double>(lengthSeconds) * kSampleRate));
  // Keeps the requested length, while duration() follows the frame count rounded above.
  clip->length_ = lengthSeconds;
  return clip;
}

AudioClipPtr AudioClip::CreateTone(std::string name, float frequency, float seconds,
                                   float amplitude, bool fadeEdges) {
  if (!(seconds > 0.0f) || !(frequency > 0.0f) || !std::isfinite(seconds) ||
      !std::isfinite(frequency)) {
    Log::Error("AudioClip '" + name + "': a tone needs a positive frequency and length");
    return nullptr;
  }
  const int64_t frames =
      std::max<int64_t>(1, std::llround(static_cast<double>(seconds) * kSampleRate));
  // 44100 / 200 is 220 frames. The quarter limit keeps the two ramps of a short tone apart: 400
  // frames get fades of 100. Below 4 frames the fade is 0, and the check in the loop avoids
  // dividing by it.
  const int64_t fade =
      fadeEdges ? std::min<int64_t>(frames / 4, kSampleRate / 200) : 0;  // up to 5 ms
  std::vector<float> s(static_cast<size_t>(frames));
  for (int64_t i = 0; i < frames; ++i) {
    double v = amplitude *
               std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / kSampleRate);
    if (fade > 0) {
      // The ramps bring the first and last frame to exactly zero.
      if (i < fade) v *= static_cast<double>(i) / fade;
      if (frames - 1 - i < fade) v *= static_cast<double>(frames - 1 - i) / fade;
    }
    s[static_cast<size_t>(i)] = static_cast<float>(v);
  }
  return Create(std::move(name), 1, std::move(s));
}

AudioClipPtr AudioClip::CreateBlip(std::string name, float startFrequency, float endFrequency,
                                   float seconds, float amplitude) {
  if (!(seconds > 0.0f) || !(startFrequency > 0.0f) || !(endFrequency > 0.0f)) {
    Log::Error("AudioClip '" + name + "': a blip needs positive frequencies and length");
    return nullptr;
  }
  const int64_t frames =
      std::max<int64_t>(1, std::llround(static_cast<double>(seconds) * kSampleRate));
  std::vector<float> s(static_cast<size_t>(frames));
  double phase = 0;
  for (int64_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / static_cast<double>(frames);
    const double f = startFrequency + (endFrequency - startFrequency) * t;
    // The frequency changes with every frame, so the phase is summed step by step; multiplying the
    // current frequency by the elapsed time would sweep the pitch too far.
    phase += 2.0 * std::numbers::pi * f / kSampleRate;
    // Rises over the first fortieth of the blip, then falls with the square of the time left: 0.25
    // at the halfway point. It scales with the length, so short blips have a shorter attack.
    const double envelope = std::min(1.0, t * 40.0) * (1.0 - t) * (1.0 - t);
    s[static_cast<size_t>(i)] = static_cast<float>(amplitude * envelope * std::sin(phase));
  }
  return Create(std::move(name), 1, std::move(s));
}

AudioClipLoadResult AudioClip::LoadWav(const std::string& path, std::string name) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(path, "cannot open the file");
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  if (name.empty()) name = std::filesystem::path(path).stem().string();
  return DecodeWav(bytes, std::move(name), path);
}

AudioClipLoadResult AudioClip::DecodeWav(const std::vector<unsigned char>& bytes, std::string name,
                                         const std::string& src) {
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return Fail(src, "not a RIFF/WAVE file");

  bool haveFmt = false;
  int format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  const unsigned char* data = nullptr;
  size_t dataSize = 0;

  size_t pos = 12;
  // Chunks are only collected here and judged after the loop, so format and data may come in
  // either order and unknown chunks are skipped. If a kind repeats, the last one counts.
  while (pos + 8 <= bytes.size()) {
    const unsigned char* chunk = bytes.data() + pos;
    const uint32_t size = U32(chunk + 4);
    const size_t bodyStart = pos + 8;
    // Compared by subtraction so a huge size cannot overflow a sum; the loop condition ensures
    // bodyStart is not past the end.
    if (size > bytes.size() - bodyStart) {
      return Fail(src, "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                           "' claims " + std::to_string(size) + " bytes but only " +
                           std::to_string(bytes.size() - bodyStart) + " remain (truncated file)");
    }
    const unsigned char* body = bytes.data() + bodyStart;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16)
        return Fail(src, "format chunk too short (" + std::to_string(size) + " bytes)");
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      blockAlign = U16(body + 12);
      bits = U16(body + 14);
      // The extensible header keeps the real encoding in its sub-format, which replaces the marker
      // so the checks below see a plain 1 or 3.
      if (format == 0xFFFE) {
        if (size < 40) return Fail(src, "extensible format chunk too short");
        format = U16(body + 24);  // first two bytes of the sub-format GUID
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = body;
      dataSize = size;
    }
    // RIFF pads chunks to an even length: a body of 5 bytes advances by 6.
    pos = bodyStart + size + (size & 1u);
  }
  if (!haveFmt) return Fail(src, "no format chunk");
  if (!data) return Fail(src, "no data chunk");
  if (format != 1 && format != 3)
    return Fail(src, "unsupported encoding " + std::to_string(format) + " (only PCM and float)");
  if (channels != 1 && channels != 2)
    return Fail(src, std::to_string(channels) + " channels (only mono and stereo are supported)");
  // The bounds also keep the later cast to int in range and limit resampling to about 44 output
  // frames per input frame.
  if (rate < 1000 || rate > 384000)
    return Fail(src, "implausible sample rate " + std::to_string(rate));
  const bool validBits =
      format == 1 ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : bits == 32;
  if (!validBits)
    return Fail(src, std::to_string(bits) + "-bit " + (format == 1 ? "PCM" : "float") +
                         " is not supported");
  const int bytesPerSample = bits / 8;
  // The sample loop steps by bytesPerSample alone, so frames must be tightly packed. Passing this
  // also means blockAlign is not zero for the division below.
  if (blockAlign != channels * bytesPerSample)
    return Fail(src, "block align " + std::to_string(blockAlign) + " does not match " +
                         std::to_string(channels) + " channels of " + std::to_string(bits) +
                         " bits");
  // A trailing partial frame is dropped: 10 bytes of 16-bit stereo hold 2 frames.
  const size_t frames = dataSize / static_cast<size_t>(blockAlign);
  if (frames == 0) return Fail(src, "the data chunk holds no samples");

  std::vector<float> samples(frames * static_cast<size_t>(channels));
  for (size_t i = 0; i < samples.size(); ++i) {
    const unsigned char* p = data + i * static_cast<size_t>(bytesPerSample);
    float v = 0.0f;
    if (format == 3) {
      uint32_t u = U32(p);
      std::memcpy(&v, &u, 4);
      if (!std::isfinite(v)) v = 0.0f;
    } else if (bits == 8) {
      // 8-bit WAV samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about
      // 0.992.
      v = (static_cast<int>(p[0]) - 128) / 128.0f;
    } else if (bits == 16) {
      v = static_cast<int16_t>(U16(p)) / 32768.0f;
    } else if (bits == 24) {
      // The three bytes go into the top of the word so their sign bit lands on bit 31, and
      // shifting back by 8 extends it. Bytes FF FF FF give FFFFFF00, then -1.
      int32_t s = static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 8) |
                                       (static_cast<uint32_t>(p[1]) << 16) |
                                       (static_cast<uint32_t>(p[2]) << 24)) >>
                  8;
      v = static_cast<float>(s) / 8388608.0f;
    } else {
      // Divided as double because a float cannot hold every 32-bit integer exactly.
      v = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
    samples[i] = v;
  }
  if (rate != static_cast<uint32_t>(kSampleRate))
    samples = Resample(samples, channels, static_cast<int>(rate));

  AudioClipLoadResult r;
  r.clip = Create(std::move(name), channels, std::move(samples));
  if (!r.clip) r.error = src + ": could not build the clip";
  return r;
}

float AudioClip::Sample(int64_t frame, int channel) const {
  // A silent clip has frames but no data, so the frame range alone would not protect the reads
  // below.
  if (data_.empty() || frame < 0 || frame >= frames_) return 0.0f;
  if (channels_ == 1) return data_[static_cast<size_t>(frame)];
  // Channels outside 0 and 1 are clamped to the nearer one: frame 3 of channel 5 reads index 7,
  // the second channel.
  return data_[static_cast<size_t>(frame * 2 + std::min(std::max(channel, 0), 1))];
}

}  // namespace tov
