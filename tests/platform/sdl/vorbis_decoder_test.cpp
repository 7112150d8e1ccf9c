/*
 * Checks the shipped sound files and the Ogg Vorbis decoder that reads them. The first test loads
 * every clip through the decoder registry, measures it and compares it with the sound maker's
 * targets, printing a table as it goes. The second compares the clip names in catalogue.json with
 * the files on disk, in both directions. The last calls DecodeVorbis directly on damaged copies of
 * one real clip and looks at the error text.
 */
#include "platform/sdl/vorbis_decoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/audio_decoders.h"
#include "engine/audio/clip_levels.h"
#include "engine/scene/resources.h"
#include "tools/sound_maker/loudness_targets.h"

namespace tov {
namespace {

std::filesystem::path SoundsFolder() {
  return Resources::ContentRoot() / "sounds";
}

// A file that cannot be opened gives an empty vector, so a caller has to check the size before
// slicing it.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// rfind with position 0 can only match at the very start, so "music_" later in a name does not
// count.
bool IsMusic(const std::string& name) {
  return name.rfind("music_", 0) == 0;
}

// Room around the sound maker's targets for what the encoder changes.
constexpr double kToleranceDb = 1.5;

// The committed clips, heard through numbers: every file decodes, nothing
// clips, nothing is silent where it should sound, effects start at once,
// and the loudness of the effects (and of the two themes) is matched.
TEST(CommittedSounds, EveryClipDecodesLevelAndUnclipped) {
  ASSERT_TRUE(AudioDecoders::Has("ogg")) << "the platform layer registers its Ogg decoder";
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(SoundsFolder()))
    if (e.path().extension() == ".ogg") files.push_back(e.path());
  // Directory iteration has no fixed order; sorting keeps the printed table the same from run to
  // run.
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 20u);
  uintmax_t totalBytes = 0;
  std::printf("%-12s %2s %7s %8s %8s %8s %7s\n", "clip", "ch", "seconds", "peak dB", "rms dB",
              "loud dB", "lead ms");
  for (const auto& path : files) {
    const std::string name = path.stem().string();
    SCOPED_TRACE(name);
    totalBytes += std::filesystem::file_size(path);
    AudioClipLoadResult r = AudioDecoders::LoadFile(path.string());
    ASSERT_TRUE(r.clip) << r.error;
    const ClipLevels m = MeasureClip(*r.clip);
    std::printf("%-12s %2d %7.2f %8.1f %8.1f %8.1f %7.1f\n", name.c_str(), r.clip->channels(),
                m.durationSeconds, m.peakDb, m.rmsDb, m.loudnessDb,
                m.leadingSilenceSeconds * 1000.0);
    EXPECT_EQ(m.clippedSamples, 0);
    EXPECT_LT(m.peakDb, -0.5);
    EXPECT_FALSE(m.silent());
    EXPECT_LT(m.leadingSilenceSeconds, 0.01) << "a sound starts when it is asked for";
    // One target number serves both kinds, but music is held against its RMS level and effects
    // against their measured loudness.
    const soundmaker::LoudnessTarget target = soundmaker::TargetFor(name);
    if (IsMusic(name)) {
      EXPECT_EQ(r.clip->channels(), 2);
      EXPECT_GE(m.durationSeconds, 20.0);
      EXPECT_LE(m.durationSeconds, 40.0);
      EXPECT_NEAR(m.rmsDb, target.loudnessDb, kToleranceDb);
      // A loop has no gap where it joins: its last and first tenth of a
      // second are both sounding.
      const int64_t tenth = AudioClip::kSampleRate / 10;
      // Stereo samples are interleaved, so a tenth of a second takes two floats per frame: a rate
      // of 44100 would give 4410 frames and 8820 floats.
      std::vector<float> head(r.clip->data().begin(), r.clip->data().begin() + tenth * 2);
      std::vector<float> tail(r.clip->data().end() - tenth * 2, r.clip->data().end());
      EXPECT_GT(MeasureSamples(head, 2, AudioClip::kSampleRate).rmsDb, -40.0);
      EXPECT_GT(MeasureSamples(tail, 2, AudioClip::kSampleRate).rmsDb, -40.0);
    } else {
      EXPECT_LE(m.durationSeconds, 6.0);
      EXPECT_NEAR(m.loudnessDb, target.loudnessDb, kToleranceDb);
    }
  }
  std::printf("total %ju bytes in %zu files\n", totalBytes, files.size());
  EXPECT_LT(totalBytes, 1'500'000u) << "the sounds stay small";
}

// Every clip the catalogue names exists, and every file is named.
TEST(CommittedSounds, TheCatalogueAndTheFilesMatch) {
  std::ifstream in(SoundsFolder() / "catalogue.json");
  const nlohmann::json j = nlohmann::json::parse(in);
  // Being sets, these count a clip shared by several rows or pools once, while a repeated
  // identifier lowers the count checked below.
  std::set<std::string> named, identifiers;
  for (const auto& row : j.at("clips")) {
    named.insert(row.at("clip").get<std::string>());
    identifiers.insert(row.at("name").get<std::string>());
  }
  for (const char* pool : {"coinClips", "winClips", "loseClips", "dieClips"}) {
    ASSERT_FALSE(j.at(pool).empty()) << pool;
    for (const auto& c : j.at(pool)) named.insert(c.get<std::string>());
  }
  EXPECT_EQ(identifiers.size(), 17u) << "a row for every sound identifier";
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(SoundsFolder()))
    if (e.path().extension() == ".ogg") files.insert(e.path().stem().string());
  // Equality fails both for a named clip without a file and for a file that nothing names.
  EXPECT_EQ(named, files);
}

TEST(VorbisDecoder, DamagedFilesGiveAClearMessageAndNoClip) {
  const std::vector<unsigned char> good = ReadBytes(SoundsFolder() / "coin.ogg");
  // Makes sure the fixed offsets used below, up to byte 200, lie inside the file.
  ASSERT_GT(good.size(), 4000u);
  std::vector<unsigned char> scrambledHeader = good;
  // The first 40 bytes stay as they are, including the Ogg mark at the start, so the data still
  // looks like Ogg and the damage is met inside the headers.
  for (size_t i = 40; i < 200; ++i) scrambledHeader[i] ^= 0x5A;
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* message;
  };
  // The first two rows pin the reason itself; the last two ask only for the label passed to the
  // decoder and leave the wording open.
  const Case cases[] = {
      {"empty", {}, "not an Ogg Vorbis file"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "not an Ogg Vorbis file"},
      {"cut inside the headers", {good.begin(), good.begin() + 100}, "coin test"},
      {"scrambled headers", scrambledHeader, "coin test"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AudioClipLoadResult r = sdl::DecodeVorbis(c.bytes, "coin", "coin test");
    EXPECT_FALSE(r.clip);
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    EXPECT_EQ(r.error.rfind("coin test: ", 0), 0u) << "names the file: " << r.error;
  }
  // A file cut in the middle of its sound keeps what came before the cut.
  AudioClipLoadResult whole = sdl::DecodeVorbis(good, "coin", "coin test");
  ASSERT_TRUE(whole.clip) << whole.error;
  AudioClipLoadResult cut =
      sdl::DecodeVorbis({good.begin(), good.begin() + good.size() * 2 / 3}, "coin", "coin test");
  // Either result passes: a clip with fewer samples, or no clip and a reason. A full-length clip
  // or a failure without a message does not.
  if (cut.clip)
    EXPECT_LT(cut.clip->samples(), whole.clip->samples());
  else
    EXPECT_FALSE(cut.error.empty());
}

}  // namespace
}  // namespace tov
