// tovarin_sound_maker: makes every clip of the game under content/sounds.
// Effects are synthesised here; the music and jingles are note data rendered
// with a General MIDI sound font through FluidSynth. Every sound is brought
// to a matched loudness and written as Ogg Vorbis, and its figures printed.
//
//   tovarin_sound_maker [--out DIR] [--soundfont FILE] [--only NAME]
#include <source_dir.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sound_maker/effects.h"
#include "tools/sound_maker/mastering.h"
#include "tools/sound_maker/ogg_writer.h"
#include "tools/sound_maker/score.h"
#include "tools/sound_maker/themes.h"

namespace {

using namespace soundmaker;

// Vorbis quality per kind: effects are short, the music is long and sits under them.
constexpr float kEffectQuality = 0.3f;
constexpr float kJingleQuality = 0.2f;
constexpr float kMusicQuality = 0.0f;

struct Options {
  std::filesystem::path out = std::filesystem::path(TOVARIN_SOURCE_DIR) / "content" / "sounds";
  std::string soundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
  std::string only;
};

bool Write(const Options& o, const std::string& name, std::vector<std::vector<float>> channels,
           const LoudnessTarget& target, float quality) {
  const tov::ClipLevels m = Master(channels, target);
  const std::filesystem::path path = o.out / (name + ".ogg");
  std::string error;
  if (!WriteOggVorbis(path.string(), channels, quality, error)) {
    std::fprintf(stderr, "tovarin_sound_maker: %s\n", error.c_str());
    return false;
  }
  std::printf(
      "%-12s %d ch %6.2f s  peak %6.1f dBFS  rms %6.1f dBFS  loudest %6.1f dBFS  lead %5.1f ms  "
      "%6ju bytes\n",
      name.c_str(), static_cast<int>(channels.size()), m.durationSeconds, m.peakDb, m.rmsDb,
      m.loudnessDb, m.leadingSilenceSeconds * 1000.0,
      static_cast<uintmax_t>(std::filesystem::file_size(path)));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "tovarin_sound_maker: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--out")
      o.out = value();
    else if (a == "--soundfont")
      o.soundFont = value();
    else if (a == "--only")
      o.only = value();
    else if (a == "--help") {
      std::printf("usage: tovarin_sound_maker [--out DIR] [--soundfont FILE] [--only NAME]\n");
      return 0;
    } else {
      std::fprintf(stderr, "tovarin_sound_maker: unknown argument '%s' (see --help)\n", a.c_str());
      return 2;
    }
  }
  std::error_code ec;
  std::filesystem::create_directories(o.out, ec);
  bool ok = true;
  for (const Effect& e : Effects()) {
    if (!o.only.empty() && o.only != e.name) continue;
    ok = Write(o, e.name, {e.make()}, TargetFor(e.name), kEffectQuality) && ok;
  }
  for (const Score& s : Themes()) {
    if (!o.only.empty() && o.only != s.name) continue;
    StereoBuffer b;
    std::string error;
    if (!RenderScore(s, o.soundFont, b, error)) {
      std::fprintf(stderr, "tovarin_sound_maker: %s: %s\n", s.name.c_str(), error.c_str());
      ok = false;
      continue;
    }
    ok = Write(o, s.name, {std::move(b.left), std::move(b.right)}, TargetFor(s.name),
               s.loop ? kMusicQuality : kJingleQuality) &&
         ok;
  }
  return ok ? 0 : 1;
}
