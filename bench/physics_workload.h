// The physics benchmark's workload as plain numbers, shared by our scene and
// Bullet: N crowd members moving forward in a 9-unit band, 50 trigger gates,
// N/5 bullets.
#pragma once
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace physics_bench {

constexpr float kDt = 0.02f;
constexpr int kColumns = 15;
constexpr float kSpacing = 0.6f;
constexpr float kRunStep = 0.1f;  // crowd advance per step
constexpr float kBulletSpeed = 30.0f;
constexpr float kBulletRadius = 0.1f;
constexpr int kBulletLife = 15;  // steps, 0.3 s
constexpr int kGates = 50;
// Gates sit off the 0.1 grid the crowd and bullets move on, so nothing ever
// meets a gate exactly edge to edge, where rounding alone would decide.
constexpr float kGateOffset = 0.0137f;
constexpr int kCrowdLayer = 8, kBulletLayer = 9, kGateLayer = 10;

// Objects are numbered the same way on both sides: gates, then members, then
// bullets. A touching pair is (lower index << 32 | higher index).
struct Workload {
  int n = 0;
  bool triggerCrowd = false;
  float memberRadius = 0.25f;
  float loop = 0;               // the track is a loop of this length so the work stays the same
  std::vector<glm::vec3> base;  // member positions relative to the crowd origin
  std::vector<glm::vec3> gates;
  glm::vec3 gateHalf{2.25f, 1.5f, 0.25f};
  int bullets = 0;
  int step = 0;

  Workload(int count, bool triggers) : n(count), triggerCrowd(triggers) {
    memberRadius = triggers ? 0.35f : 0.25f;
    int rows = (n + kColumns - 1) / kColumns;
    float length = rows * kSpacing;
    loop = length * 2 + 20;
    for (int i = 0; i < n; ++i)
      base.push_back(
          {(i % kColumns - (kColumns - 1) * 0.5f) * kSpacing, 0.5f, (i / kColumns) * kSpacing});
    for (int g = 0; g < kGates; ++g)
      gates.push_back(
          {g % 2 ? 2.25f : -2.25f, 1.5f, (g / 2 + 0.5f) * loop / (kGates / 2) + kGateOffset});
    bullets = n / 5;
  }

  int objects() const { return kGates + n + bullets; }
  int MemberIndex(int i) const { return kGates + i; }
  int BulletIndex(int b) const { return kGates + n + b; }

  glm::vec3 Member(int i, int atStep) const {
    float steer = 0.3f * std::sin(atStep * 0.05f);
    glm::vec3 p = base[i] + glm::vec3(steer, 0, atStep * kRunStep);
    p.z = std::fmod(p.z, loop);
    return p;
  }
  // A member that laps the loop is placed, not moved, like a respawn.
  bool Laps(const glm::vec3& member) const { return member.z < kRunStep * 1.5f; }
  // Bullet b is fired again every kBulletLife steps, each time from a member.
  bool Fires(int b, int atStep) const { return (atStep + b) % kBulletLife == 0; }
  glm::vec3 Muzzle(int b, int atStep) const {
    return Member((b * 5 + atStep) % n, atStep) + glm::vec3(0, 0.3f, 0.3f);
  }
  // How far a bullet flies in one step.
  glm::vec3 BulletStep() const { return {0, 0, kBulletSpeed * kDt}; }
};

inline uint64_t PairOf(uint32_t a, uint32_t b) {
  return a < b ? (uint64_t(a) << 32 | b) : (uint64_t(b) << 32 | a);
}

}  // namespace physics_bench
