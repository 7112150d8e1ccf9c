/*
 * Builds small WAV files in memory and checks how AudioClip decodes, converts or rejects them,
 * then how AudioClipLibrary finds clips by name on disk. A WavSpec describes the file, MakeWav
 * turns it into bytes, and tests change one or two fields to reach a format or a fault. Generated
 * clips are covered at the end and need no WAV data.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_source.h"

namespace tov {
namespace {

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12.
void Put16(std::vector<unsigned char>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void Put32(std::vector<unsigned char>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}
// Copies exactly four characters without the terminator, so t must hold at least four.
void PutTag(std::vector<unsigned char>& b, const char* t) {
  b.insert(b.end(), t, t + 4);
}

// The defaults describe 16-bit mono PCM, complete but for the payload. An override of 0 means that
// the size is computed.
struct WavSpec {
  int format = 1, channels = 1, rate = 44100, bits = 16;
  std::vector<unsigned char> payload;
  bool withFmt = true, withData = true;
  int blockAlignOverride = 0;
  uint32_t dataSizeOverride = 0;
};

// The body is built first because the RIFF header in front of it needs its size, counted from the
// WAVE tag on.
std::vector<unsigned char> MakeWav(const WavSpec& s) {
  std::vector<unsigned char> body;
  PutTag(body, "WAVE");
  if (s.withFmt) {
    PutTag(body, "fmt ");
    // Size of the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(body, 16);
    Put16(body, static_cast<uint16_t>(s.format));
    Put16(body, static_cast<uint16_t>(s.channels));
    Put32(body, static_cast<uint32_t>(s.rate));
    Put32(body, static_cast<uint32_t>(s.rate * s.channels * s.bits / 8));
    Put16(body, static_cast<uint16_t>(s.blockAlignOverride ? s.blockAlignOverride
                                                           : s.channels * s.bits / 8));
    Put16(body, static_cast<uint16_t>(s.bits));
  }
  PutTag(body, "LIST");  // an unknown chunk to skip
  // The size says 3 but four bytes follow, since RIFF pads odd chunks to an even length. A reader
  // that skips just 3 bytes would look for the data tag one byte too early.
  Put32(body, 3);
  body.insert(body.end(), {'a', 'b', 'c', 0});
  if (s.withData) {
    PutTag(body, "data");
    Put32(body, s.dataSizeOverride ? s.dataSizeOverride : static_cast<uint32_t>(s.payload.size()));
    body.insert(body.end(), s.payload.begin(), s.payload.end());
  }
  std::vector<unsigned char> out;
  PutTag(out, "RIFF");
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<unsigned char> Pcm16(const std::vector<int16_t>& v) {
  std::vector<unsigned char> b;
  for (int16_t s : v) Put16(b, static_cast<uint16_t>(s));
  return b;
}

// Samples are interleaved, so four values in two channels make two frames, and Sample takes the
// frame before the channel. 16-bit values are divided by 32768: 16384 gives 0.5 and -32768 gives
// -1.
TEST(AudioClipTest, DecodesPcmAndFloatWav) {
  WavSpec stereo;
  stereo.channels = 2;
  stereo.payload = Pcm16({16384, -32768, 0, 8192});
  AudioClipLoadResult r = AudioClip::DecodeWav(MakeWav(stereo), "two");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->channels(), 2);
  EXPECT_EQ(r.clip->samples(), 2);
  EXPECT_FLOAT_EQ(r.clip->Sample(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(r.clip->Sample(0, 1), -1.0f);
  EXPECT_FLOAT_EQ(r.clip->Sample(1, 1), 0.25f);
  EXPECT_FLOAT_EQ(r.clip->length(), 2.0f / 44100.0f);

  WavSpec f32;
  f32.format = 3;
  f32.bits = 32;
  const float values[] = {0.125f, -0.75f};
  for (float v : values) {
    uint32_t u;
    // Copies the float's bits, as a cast to uint32_t would convert the value instead.
    std::memcpy(&u, &v, 4);
    Put32(f32.payload, u);
  }
  r = AudioClip::DecodeWav(MakeWav(f32), "f");
  ASSERT_TRUE(r) << r.error;
  EXPECT_FLOAT_EQ(r.clip->Sample(1, 0), -0.75f);

  WavSpec u8;
  u8.bits = 8;
  // 8-bit WAV is unsigned with its midpoint at 128, so 128 decodes to 0 and 0 to -1.
  u8.payload = {128, 255, 0};
  r = AudioClip::DecodeWav(MakeWav(u8), "u8");
  ASSERT_TRUE(r) << r.error;
  EXPECT_FLOAT_EQ(r.clip->Sample(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(r.clip->Sample(2, 0), -1.0f);
}

// One second at 22050 Hz must become 44100 frames and still last one second; keeping the frame
// count would double the pitch.
TEST(AudioClipTest, OtherRatesAreConvertedToTheMixRate) {
  WavSpec half;
  half.rate = 22050;
  half.payload = Pcm16(std::vector<int16_t>(22050, 1000));
  AudioClipLoadResult r = AudioClip::DecodeWav(MakeWav(half), "half");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.clip->samples(), 44100);
  EXPECT_NEAR(r.clip->length(), 1.0f, 1e-6);
}

TEST(AudioClipTest, MalformedWavGivesAMessageNamingTheFault) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    const char* fragment;
  };
  // Starts from a valid file of four samples and applies a single change, so the expected message
  // can be traced to that change.
  auto wavBytes = [](auto change) {
    WavSpec s;
    s.payload = Pcm16({1, 2, 3, 4});
    change(s);
    return MakeWav(s);
  };
  std::vector<unsigned char> truncated = wavBytes([](WavSpec&) {});
  // Leaves 5 of the 8 payload bytes, while the data chunk still announces 8.
  truncated.resize(truncated.size() - 3);
  const std::vector<Case> cases = {
      {"empty", {}, "not a RIFF/WAVE"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE"},
      {"truncated", truncated, "truncated"},
      {"no fmt", wavBytes([](WavSpec& s) { s.withFmt = false; }), "no format chunk"},
      {"no data", wavBytes([](WavSpec& s) { s.withData = false; }), "no data chunk"},
      {"six channels", wavBytes([](WavSpec& s) { s.channels = 6; }), "6 channels"},
      {"12 bits", wavBytes([](WavSpec& s) { s.bits = 12; }), "12-bit"},
      {"adpcm", wavBytes([](WavSpec& s) { s.format = 2; }), "unsupported encoding 2"},
      {"block align", wavBytes([](WavSpec& s) { s.blockAlignOverride = 7; }), "block align 7"},
      {"silly rate", wavBytes([](WavSpec& s) { s.rate = 3; }), "sample rate 3"},
      {"empty data", wavBytes([](WavSpec& s) { s.payload.clear(); }), "no samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioClipLoadResult r = AudioClip::DecodeWav(c.bytes, "x", "sounds/x.wav");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("sounds/x.wav"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.fragment), std::string::npos) << r.error;
  }
}

TEST(AudioClipTest, LibraryLoadsNamedClipsFromTheContentFolderOnce) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir =
      std::filesystem::temp_directory_path() / ("tov_audio_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sounds");
  WavSpec s;
  s.payload = Pcm16({100, 200});
  {
    // The inner block closes both streams, which flushes them to disk before the library opens the
    // files.
    std::ofstream f(dir / "sounds" / "clap.wav", std::ios::binary);
    auto bytes = MakeWav(s);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    std::ofstream bad(dir / "sounds" / "broken.wav", std::ios::binary);
    bad << "not a wav";
  }
  AudioClipLibrary& lib = AudioClipLibrary::Get();
  lib.Clear();
  lib.SetContentRoot(dir.string());
  std::string error;
  AudioClipPtr clap = lib.Load("clap", &error);
  ASSERT_TRUE(clap) << error;
  EXPECT_EQ(clap->name(), "clap");
  // Compares pointers: a second load must return the same clip object, not decode the file again.
  EXPECT_EQ(lib.Load("clap"), clap);
  EXPECT_FALSE(lib.Load("broken", &error));
  EXPECT_NE(error.find("broken.wav"), std::string::npos) << error;
  EXPECT_FALSE(lib.Load("missing", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
  EXPECT_FALSE(lib.Load("../secret", &error));

  // Scene data names clips; a bad name is a field error, not a crash.
  FieldReadContext ctx;
  AudioClipPtr field;
  EXPECT_EQ(FieldCodec<AudioClipPtr>::Read(field, nlohmann::json("clap"), ctx), "");
  EXPECT_EQ(field, clap);
  EXPECT_NE(FieldCodec<AudioClipPtr>::Read(field, nlohmann::json("missing"), ctx), "");
  EXPECT_NE(FieldCodec<AudioClipPtr>::Read(field, nlohmann::json(3), ctx), "");
  // A clip is written back as its name, not as sample data.
  EXPECT_EQ(FieldCodec<AudioClipPtr>::Write(clap), nlohmann::json("clap"));

  // The library is shared by the whole process, so its root and cached clips must not reach later
  // tests.
  lib.SetContentRoot("");
  lib.Clear();
  std::filesystem::remove_all(dir);
}

TEST(AudioClipTest, GeneratedClipsAndBadArguments) {
  AudioClipPtr tone = AudioClip::CreateTone("beep", 1000.0f, 0.1f);
  ASSERT_TRUE(tone);
  EXPECT_EQ(tone->samples(), 4410);
  EXPECT_FLOAT_EQ(tone->Sample(0, 0), 0.0f);  // faded in
  AudioClipPtr blip = AudioClip::CreateBlip("coin", 1200.0f, 600.0f, 0.08f);
  ASSERT_TRUE(blip);
  EXPECT_TRUE(blip->hasSampleData());
  // A silent clip stores no samples but still has a length, and reading it gives 0.
  AudioClipPtr silent = AudioClip::CreateSilent("rest", 1.5f);
  EXPECT_FALSE(silent->hasSampleData());
  EXPECT_FLOAT_EQ(silent->length(), 1.5f);
  EXPECT_FLOAT_EQ(silent->Sample(10, 0), 0.0f);
  // Three values do not fill whole stereo frames. Four channels are refused although four values
  // would make one full frame.
  EXPECT_FALSE(AudioClip::Create("odd", 2, {0.1f, 0.2f, 0.3f}));
  EXPECT_FALSE(AudioClip::Create("quad", 4, {0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_FALSE(AudioClip::CreateSilent("neg", -1.0f));
  EXPECT_FALSE(AudioClip::CreateTone("zero", 0.0f, 1.0f));
}

}  // namespace
}  // namespace tov
