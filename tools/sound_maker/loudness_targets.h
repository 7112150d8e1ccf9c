#pragma once
// How loud each finished sound is made: the one table the sound maker
// masters to and the checks of the committed files read.
#include <string_view>

namespace soundmaker {

struct LoudnessTarget {
  double loudnessDb;  // the figure matched, in dBFS
  bool overallRms;    // match the overall RMS (music) instead of the loudest 50 ms (effects)
  double ceilingDb = -1.0;
};

// Effects are matched on their loudest 50 ms so a click and an applause sit
// level with each other; music is matched on its overall RMS and sits
// under the effects.
constexpr LoudnessTarget kEffectTarget{-16.0, false};
constexpr LoudnessTarget kMusicTarget{-20.0, true};

// Shots and coin pickups come in bursts: the game lets up to three copies
// sound together (+9.5 dB when they line up), so these two start lower and
// a full burst lands near the other effects.
constexpr double kShotTrimDb = -8.0;
constexpr double kCoinTrimDb = -5.0;

constexpr LoudnessTarget TargetFor(std::string_view clip) {
  if (clip.substr(0, 6) == "music_") return kMusicTarget;
  LoudnessTarget t = kEffectTarget;
  if (clip == "shot") t.loudnessDb += kShotTrimDb;
  if (clip == "coin") t.loudnessDb += kCoinTrimDb;
  return t;
}

}  // namespace soundmaker
