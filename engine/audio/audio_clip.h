#pragma once
#include <memory>
#include <string>
#include <vector>

namespace tov {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// What a load returns: a clip, or an error naming what was wrong.
struct AudioClipLoadResult {
  AudioClipPtr clip;
  std::string error;
  // The file's format has no decoder in this program (not a fault of the file).
  bool noDecoder = false;
  explicit operator bool() const { return clip != nullptr; }
};

// A sound: a name, a length and, optionally, its samples. Samples are 32-bit
// floats in [-1, 1] at kSampleRate, interleaved when stereo. A clip without
// samples (made with CreateSilent) still has a length and plays silently:
// voices run for its length and tests see it played.
class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // Samples must hold a whole number of frames of 1 or 2 channels; anything
  // else (or an empty sample list) gives a null clip and a log line.
  static AudioClipPtr Create(std::string name, int channels, std::vector<float> samples);
  // Samples made at another rate, converted to kSampleRate (linear interpolation).
  static AudioClipPtr Create(std::string name, int channels, std::vector<float> samples,
                             int sampleRate);
  static AudioClipPtr CreateSilent(std::string name, float lengthSeconds);
  // Mono sine of the given frequency and peak amplitude, with short fades
  // at both ends so it does not click.
  static AudioClipPtr CreateTone(std::string name, float frequency, float seconds,
                                 float amplitude = 0.5f, bool fadeEdges = true);
  // A short beep that falls in pitch: the procedural stand-in for effects.
  static AudioClipPtr CreateBlip(std::string name, float startFrequency, float endFrequency,
                                 float seconds, float amplitude = 0.5f);

  // RIFF/WAVE, PCM 8/16/24/32-bit integer or 32-bit float (also the
  // extensible header), 1 or 2 channels, any sample rate (converted to
  // kSampleRate by linear interpolation). The clip is named after the file
  // stem unless a name is given.
  static AudioClipLoadResult LoadWav(const std::string& path, std::string name = {});
  static AudioClipLoadResult DecodeWav(const std::vector<unsigned char>& bytes, std::string name,
                                       const std::string& sourceForMessages = "WAV data");

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return kSampleRate; }
  // Frames (one sample per channel) of the clip.
  int64_t samples() const { return frames_; }
  float length() const { return length_; }
  // Exact length in seconds (frames / kSampleRate), what voices run for.
  double duration() const { return static_cast<double>(frames_) / kSampleRate; }
  bool hasSampleData() const { return !data_.empty(); }
  const std::vector<float>& data() const { return data_; }
  // Sample of one channel at a frame (0 outside the clip or without data);
  // a mono clip answers every channel.
  float Sample(int64_t frame, int channel) const;

 private:
  AudioClip() = default;
  std::string name_;
  int channels_ = 1;
  int64_t frames_ = 0;
  float length_ = 0.0f;
  std::vector<float> data_;
};

}  // namespace tov
