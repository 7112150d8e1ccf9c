#pragma once
// Building blocks of the synthesised effects: mono float buffers at 44.1 kHz,
// oscillators with pitch sweeps, decaying envelopes, seeded noise and filters.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundmaker {

constexpr int kRate = 44100;
using Buffer = std::vector<float>;

size_t Frames(double seconds);

enum class Wave { Sine, Triangle, Square, Saw };

// Attack up to full level, then an exponential fall with time constant
// `decay` (seconds); `length` cuts it with a 5 ms fade so nothing clicks.
struct Envelope {
  double attack = 0.002;
  double decay = 0.1;
  double length = 0.2;
  double At(double t) const;
};

// A tone from `start` (seconds) whose pitch glides exponentially from f0 to
// f1 over the envelope's length, added into `out` (grown as needed).
void AddTone(Buffer& out, double start, double f0, double f1, double amp, Wave wave,
             const Envelope& env);
// A struck bell or chime: a few inharmonic partials, the higher dying faster.
void AddBell(Buffer& out, double start, double f, double amp, double decay);

// Deterministic white noise in [-1, 1].
class Noise {
 public:
  explicit Noise(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  float Next();
  double Uniform();  // [0, 1)

 private:
  uint64_t state_;
};

// RBJ biquad filters.
class Biquad {
 public:
  static Biquad LowPass(double f, double q = 0.707);
  static Biquad HighPass(double f, double q = 0.707);
  static Biquad BandPass(double f, double q);
  float Process(float x);
  // Moves the centre or corner frequency while keeping the kind and Q.
  void Retune(double f);

 private:
  enum class Kind { Low, High, Band };
  Biquad(Kind k, double f, double q);
  Kind kind_;
  double q_;
  double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Filtered noise with an envelope, added from `start`; the band-pass centre
// glides from f0 to f1 (equal values keep it fixed).
void AddNoise(Buffer& out, double start, Noise& noise, double f0, double f1, double q, double amp,
              const Envelope& env);

void Mix(Buffer& out, const Buffer& in, double start, double gain = 1.0);

}  // namespace soundmaker
