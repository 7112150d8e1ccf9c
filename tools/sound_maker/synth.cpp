/*
 * Sounds are built by adding samples into a caller's buffer, which is extended with silence when
 * an event runs past its end, so events can overlap and come in any order. Tones pair an
 * oscillator with an envelope; noise runs from a seeded generator through a band-pass filter and
 * then an envelope. Sums are not limited here, so overlapping events can exceed 1.
 */
#include "tools/sound_maker/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundmaker {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Triangle starts at -1 and peaks at phase 0.5, while Square and Saw reach only 0.7 and 0.8.
double Shape(Wave w, double phase) {  // phase in [0, 1)
  switch (w) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 1.0 - 4.0 * std::fabs(phase - 0.5);
    case Wave::Square:
      return phase < 0.5 ? 0.7 : -0.7;
    case Wave::Saw:
      return 0.8 * (2.0 * phase - 1.0);
  }
  return 0;
}

void Grow(Buffer& out, size_t frames) {
  if (out.size() < frames) out.resize(frames, 0.0f);
}

}  // namespace

size_t Frames(double seconds) {
  return static_cast<size_t>(std::max(0.0, std::round(seconds * kRate)));
}

double Envelope::At(double t) const {
  if (t < 0 || t >= length) return 0;
  // With a zero attack the first test fails for t = 0, so nothing is divided by it.
  double v = t < attack ? t / attack : std::exp(-(t - attack) / decay);
  const double fade = 0.005;
  if (length - t < fade) v *= (length - t) / fade;
  return v;
}

void AddTone(Buffer& out, double start, double f0, double f1, double amp, Wave wave,
             const Envelope& env) {
  const size_t first = Frames(start), n = Frames(env.length);
  Grow(out, first + n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Equal times give equal pitch ratios: 200 to 800 Hz passes 400 halfway. Both ends must be
    // above zero.
    const double f = f0 * std::pow(f1 / f0, t / env.length);
    out[first + i] += static_cast<float>(amp * env.At(t) * Shape(wave, phase));
    // Accumulating the phase keeps the wave continuous while f moves; the wrap keeps it in the
    // range Shape expects.
    phase += f / kRate;
    phase -= std::floor(phase);
  }
}

void AddBell(Buffer& out, double start, double f, double amp, double decay) {
  // Partials of a small bar chime: ratios and relative levels.
  const double ratios[] = {1.0, 2.76, 5.40, 8.93};
  const double levels[] = {1.0, 0.45, 0.22, 0.1};
  for (int i = 0; i < 4; ++i) {
    // Five time constants bring the lowest partial under 1% before the cut.
    Envelope e{0.001, decay / (1.0 + i), decay * 5.0};
    AddTone(out, start, f * ratios[i], f * ratios[i], amp * levels[i], Wave::Sine, e);
  }
}

float Noise::Next() {
  return static_cast<float>(Uniform() * 2.0 - 1.0);
}

double Noise::Uniform() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  // The shift leaves 53 bits, which a double holds exactly, so the quotient stays below 1.
  return static_cast<double>((state_ * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
}

Biquad::Biquad(Kind k, double f, double q) : kind_(k), q_(q) {
  Retune(f);
}
Biquad Biquad::LowPass(double f, double q) {
  return Biquad(Kind::Low, f, q);
}
Biquad Biquad::HighPass(double f, double q) {
  return Biquad(Kind::High, f, q);
}
Biquad Biquad::BandPass(double f, double q) {
  return Biquad(Kind::Band, f, q);
}

void Biquad::Retune(double f) {
  // The upper limit is 19845 Hz, below half the sample rate.
  f = std::clamp(f, 10.0, kRate * 0.45);
  const double w = kTwoPi * f / kRate, c = std::cos(w), alpha = std::sin(w) / (2.0 * q_);
  const double a0 = 1.0 + alpha;
  switch (kind_) {
    case Kind::Low:
      b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2;
      break;
    case Kind::High:
      b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2;
      break;
    case Kind::Band:
      b0_ = alpha, b1_ = 0, b2_ = -alpha;
      break;
  }
  // Normalising here spares Process the division. The sample history is left alone, so a sweep
  // carries on without a restart.
  b0_ /= a0, b1_ /= a0, b2_ /= a0;
  a1_ = -2.0 * c / a0;
  a2_ = (1.0 - alpha) / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // Older values must move first, or x2_ and y2_ would receive the new sample.
  x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
  return static_cast<float>(y);
}

void AddNoise(Buffer& out, double start, Noise& noise, double f0, double f1, double q, double amp,
              const Envelope& env) {
  const size_t first = Frames(start), n = Frames(env.length);
  Grow(out, first + n);
  Biquad filter = Biquad::BandPass(f0, q);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Coefficients are refreshed about every 0.7 ms, not per sample, which saves trigonometry.
    if (f0 != f1 && i % 32 == 0) filter.Retune(f0 * std::pow(f1 / f0, t / env.length));
    out[first + i] += static_cast<float>(amp * env.At(t) * filter.Process(noise.Next()));
  }
}

void Mix(Buffer& out, const Buffer& in, double start, double gain) {
  const size_t first = Frames(start);
  Grow(out, first + in.size());
  for (size_t i = 0; i < in.size(); ++i) out[first + i] += static_cast<float>(gain * in[i]);
}

}  // namespace soundmaker
