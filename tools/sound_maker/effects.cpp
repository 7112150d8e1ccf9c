#include "tools/sound_maker/effects.h"

#include <cmath>

namespace soundmaker {
namespace {

// A button press: a bright tick over a short woody body.
Buffer Click() {
  Buffer b;
  Noise n(1);
  AddNoise(b, 0, n, 4000, 4000, 1.2, 0.8, {0.0005, 0.006, 0.03});
  AddTone(b, 0, 1900, 1500, 0.5, Wave::Sine, {0.001, 0.015, 0.05});
  return b;
}

// The home screen's play buttons: a rounder, lower knock with a little lift.
Buffer HomeClick() {
  Buffer b;
  Noise n(2);
  AddNoise(b, 0, n, 2500, 2500, 1.0, 0.5, {0.0005, 0.008, 0.03});
  AddTone(b, 0, 620, 880, 0.7, Wave::Triangle, {0.002, 0.04, 0.12});
  AddTone(b, 0.035, 930, 1320, 0.35, Wave::Sine, {0.002, 0.04, 0.10});
  return b;
}

// A panel opening: a bubble that rises.
Buffer PopOpen() {
  Buffer b;
  AddTone(b, 0, 320, 980, 0.8, Wave::Sine, {0.002, 0.05, 0.13});
  AddTone(b, 0, 640, 1960, 0.15, Wave::Triangle, {0.002, 0.03, 0.10});
  return b;
}

// A panel closing: the same bubble falling.
Buffer PopClose() {
  Buffer b;
  AddTone(b, 0, 900, 300, 0.8, Wave::Sine, {0.002, 0.05, 0.13});
  AddTone(b, 0, 1800, 600, 0.15, Wave::Triangle, {0.002, 0.03, 0.10});
  return b;
}

// A firework: a launch whistle, a low boom and a long crackle of sparks.
Buffer Firework() {
  Buffer b;
  Noise n(4);
  AddTone(b, 0, 900, 2600, 0.18, Wave::Sine, {0.03, 0.4, 0.35});
  AddNoise(b, 0, n, 1500, 5000, 4.0, 0.25, {0.05, 0.3, 0.35});
  AddTone(b, 0.35, 90, 45, 1.0, Wave::Sine, {0.002, 0.18, 0.6});
  AddNoise(b, 0.35, n, 400, 150, 0.8, 0.9, {0.002, 0.12, 0.5});
  for (int i = 0; i < 60; ++i) {
    const double t = 0.45 + n.Uniform() * 1.1;
    AddNoise(b, t, n, 3000 + 4000 * n.Uniform(), 3000, 3.0, 0.35 * (1.4 - (t - 0.45)),
             {0.0005, 0.004, 0.02});
  }
  return b;
}

// One hand clap: three quick bursts of band-passed noise and a short tail.
void AddClap(Buffer& b, double start, Noise& n, double amp) {
  const double centre = 1100 + 500 * n.Uniform();
  for (int k = 0; k < 3; ++k)
    AddNoise(b, start + k * 0.008, n, centre, centre, 1.5, amp, {0.0005, 0.004, 0.012});
  AddNoise(b, start + 0.024, n, centre, centre, 1.2, amp * 0.8, {0.0005, 0.03, 0.12});
}

// Applause: a crowd of claps that swells and thins out.
Buffer Clap() {
  Buffer b;
  Noise n(5);
  for (int i = 0; i < 14; ++i) AddClap(b, i * 0.12, n, 0.9);  // one clapper keeps time
  for (int i = 0; i < 55; ++i) {
    const double t = n.Uniform() * 1.6;
    AddClap(b, t, n, 0.5 * std::exp(-t / 1.2));
  }
  return b;
}

// A reveal: an airy whoosh that sweeps up.
Buffer Show() {
  Buffer b;
  Noise n(6);
  AddNoise(b, 0, n, 400, 4000, 2.0, 1.0, {0.15, 0.2, 0.45});
  AddTone(b, 0.05, 500, 1000, 0.12, Wave::Sine, {0.1, 0.2, 0.35});
  return b;
}

// The last stretch before the finish: a rising, pulsing riser.
Buffer BeforeEnd() {
  Buffer b;
  Buffer tone;
  AddTone(tone, 0, 220, 880, 0.5, Wave::Saw, {0.3, 2.0, 0.9});
  Biquad lp = Biquad::LowPass(2500);
  for (size_t i = 0; i < tone.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double tremolo = 0.65 + 0.35 * std::sin(2 * 3.14159265 * (6 + 10 * t) * t);
    tone[i] = static_cast<float>(lp.Process(tone[i]) * tremolo);
  }
  Mix(b, tone, 0);
  return b;
}

// The wheel passing a peg: a very short wooden tick.
Buffer WheelTick() {
  Buffer b;
  Noise n(10);
  AddNoise(b, 0, n, 2200, 2200, 6.0, 1.6, {0.0003, 0.006, 0.03});
  AddTone(b, 0, 1400, 1100, 0.3, Wave::Triangle, {0.0005, 0.008, 0.03});
  return b;
}

// A gift or the wheel's prize: a bright chime arpeggio.
Buffer Gift() {
  Buffer b;
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};  // C6 E6 G6 C7
  for (int i = 0; i < 4; ++i) AddBell(b, i * 0.07, notes[i], 0.4, 0.25);
  Noise n(11);
  for (int i = 0; i < 12; ++i)
    AddBell(b, 0.25 + n.Uniform() * 0.5, 3000 + 2500 * n.Uniform(), 0.05, 0.06);
  return b;
}

// A level getting ready: a quick upward swish with a sparkle on top.
Buffer OpenGame() {
  Buffer b;
  Noise n(12);
  AddNoise(b, 0, n, 600, 3500, 2.5, 0.8, {0.06, 0.12, 0.3});
  AddTone(b, 0.02, 392, 784, 0.35, Wave::Triangle, {0.01, 0.12, 0.3});
  AddBell(b, 0.2, 1568, 0.2, 0.15);
  return b;
}

// A hero's shot: a small "pew" of falling pitch over a puff of noise.
Buffer Shot() {
  Buffer b;
  Noise n(13);
  AddNoise(b, 0, n, 2500, 800, 0.9, 0.7, {0.0005, 0.015, 0.06});
  AddTone(b, 0, 1500, 280, 0.6, Wave::Square, {0.001, 0.03, 0.09});
  Biquad lp = Biquad::LowPass(5000);
  for (float& s : b) s = lp.Process(s);
  return b;
}

// A coin: the classic two-note ding.
Buffer Coin() {
  Buffer b;
  AddTone(b, 0, 988, 988, 0.45, Wave::Square, {0.001, 0.2, 0.07});       // B5
  AddTone(b, 0.07, 1319, 1319, 0.45, Wave::Square, {0.001, 0.12, 0.3});  // E6
  Biquad lp = Biquad::LowPass(6000);
  for (float& s : b) s = lp.Process(s);
  return b;
}

// The crowd re-forming: a few soft swishes in a row.
Buffer Sort() {
  Buffer b;
  Noise n(15);
  for (int i = 0; i < 3; ++i)
    AddNoise(b, i * 0.07, n, 1200 + 600 * i, 2400 + 800 * i, 2.0, 0.8, {0.015, 0.04, 0.09});
  return b;
}

// A hero landing on a finish step: a short marimba-like knock.
Buffer StairStep() {
  Buffer b;
  AddTone(b, 0, 784, 784, 0.7, Wave::Sine, {0.001, 0.05, 0.18});      // G5
  AddTone(b, 0, 3136, 3136, 0.12, Wave::Sine, {0.0005, 0.01, 0.05});  // the mallet's bite
  AddTone(b, 0, 196, 196, 0.2, Wave::Sine, {0.001, 0.04, 0.12});      // the bar's body
  return b;
}

// A hero or an enemy going down: a dull thud with a crunch; three variants.
Buffer HitWith(uint64_t seed, double pitch) {
  Buffer b;
  Noise n(seed);
  AddTone(b, 0, 180 * pitch, 60 * pitch, 0.9, Wave::Sine, {0.001, 0.05, 0.14});
  AddNoise(b, 0, n, 1800 * pitch, 700 * pitch, 1.0, 0.6, {0.0005, 0.02, 0.08});
  return b;
}
Buffer Hit() {
  return HitWith(16, 1.0);
}
Buffer Hit2() {
  return HitWith(17, 0.85);
}
Buffer Hit3() {
  return HitWith(18, 1.2);
}

}  // namespace

const std::vector<Effect>& Effects() {
  static const std::vector<Effect> list = {
      {"click", Click},
      {"home_click", HomeClick},
      {"pop_open", PopOpen},
      {"pop_close", PopClose},
      {"firework", Firework},
      {"clap", Clap},
      {"show", Show},
      {"before_end", BeforeEnd},
      {"wheel_tick", WheelTick},
      {"gift", Gift},
      {"open_game", OpenGame},
      {"shot", Shot},
      {"coin", Coin},
      {"sort", Sort},
      {"stair_step", StairStep},
      {"hit", Hit},
      {"hit_2", Hit2},
      {"hit_3", Hit3},
  };
  return list;
}

}  // namespace soundmaker
