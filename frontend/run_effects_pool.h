#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/render/mesh_kind.h"

namespace tov {

// One short-lived speck of an effect: a flash, a puff ball, a spark or a
// scrap of confetti. Drawn as an opaque, partly unlit built-in mesh so every
// kind shares the instanced batch of its mesh (no blending, no extra draws).
struct EffectSpeck {
  render::MeshKind mesh = render::MeshKind::Sphere;
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  glm::vec4 colour{1.0f};
  float size = 0.1f;     // full size, reached at once and shrunk to 0 over the life
  float grow = 0.0f;     // share of the life spent growing from 0 first (flashes)
  float gravity = 0.0f;  // units/s^2 downwards
  float drag = 0.0f;     // share of the velocity lost per second
  float spin = 0.0f;     // radians/s about the speck's own axis (confetti)
  glm::vec3 axis{0.0f};  // streaks: the way the mesh's z points, `length` long
  float length = 0.0f;
  float born = 0.0f;  // game seconds
  float life = 0.3f;
  float emission = 1.0f;
  int layer = 0;
};

// A fixed ring of specks: spawning never allocates; when every slot is
// busy the oldest speck gives way, which is invisible at the rates the run
// makes (the ring holds more than a second of the busiest fight).
template <size_t N>
class EffectPool {
 public:
  EffectSpeck& Spawn(float now) {
    EffectSpeck& s = specks_[next_];
    next_ = (next_ + 1) % N;
    if (used_ < N) ++used_;
    s = EffectSpeck{};
    s.born = now;
    ++spawned_;
    return s;
  }
  // Moves the live specks to `now` (dt seconds after the last call).
  void Advance(float now, float dt) {
    for (size_t i = 0; i < used_; ++i) {
      EffectSpeck& s = specks_[i];
      if (now - s.born >= s.life) continue;
      s.velocity.y -= s.gravity * dt;
      s.velocity *= glm::max(0.0f, 1.0f - s.drag * dt);
      s.position += s.velocity * dt;
    }
  }
  // Calls f(speck, age01) for every live speck.
  template <class F>
  void ForLive(float now, F&& f) const {
    for (size_t i = 0; i < used_; ++i) {
      const EffectSpeck& s = specks_[i];
      const float age = now - s.born;
      if (age >= 0.0f && age < s.life) f(s, age / s.life);
    }
  }
  size_t Live(float now) const {
    size_t n = 0;
    ForLive(now, [&](const EffectSpeck&, float) { ++n; });
    return n;
  }
  void Clear() { used_ = next_ = 0; }
  uint64_t spawned() const { return spawned_; }
  static constexpr size_t capacity() { return N; }
  // Where the specks live: the same storage for the pool's whole life.
  const EffectSpeck* data() const { return specks_.data(); }

 private:
  std::array<EffectSpeck, N> specks_{};
  size_t next_ = 0;
  size_t used_ = 0;
  uint64_t spawned_ = 0;
};

// Size of a speck at age01 of its life: grows over the first `grow` share,
// then shrinks to nothing.
inline float SpeckScale(const EffectSpeck& s, float age01) {
  if (s.grow > 0.0f && age01 < s.grow) return s.size * (age01 / s.grow);
  const float rest = s.grow > 0.0f ? (age01 - s.grow) / (1.0f - s.grow) : age01;
  return s.size * (1.0f - rest * rest);
}

// A small deterministic generator of the effects' own, so effects never
// draw from the game's random numbers and a run plays the same with or
// without them.
class EffectRandom {
 public:
  explicit EffectRandom(uint32_t seed = 0x9e3779b9u) : state_(seed | 1u) {}
  float Unit() {  // 0..1
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ & 0xffffffu) / static_cast<float>(0x1000000);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
  glm::vec3 Direction() {  // on the unit sphere, a bit upwards
    const float z = Range(-0.4f, 1.0f);
    const float a = Range(0.0f, 6.2831853f);
    const float r = std::sqrt(glm::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), z, r * std::sin(a)};
  }

 private:
  uint32_t state_;
};

}  // namespace tov
