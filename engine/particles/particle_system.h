#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/anim/slot_list.h"
#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/field_codec.h"
#include "engine/core/random.h"
#include "engine/render/render_frame.h"

namespace tov {

// A value picked per particle, uniformly between min and max (equal: constant).
struct MinMax {
  float min = 0.0f;
  float max = 0.0f;
  MinMax() = default;
  MinMax(float v) : min(v), max(v) {}
  MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class SimulationSpace { Local, World };
enum class EmitterShape { Point, Sphere, Cone, Box };

struct ParticleMainModule {
  float duration = 5.0f;  // seconds of one emission cycle
  bool loop = true;
  float startDelay = 0.0f;
  MinMax startLifetime{5.0f};
  MinMax startSpeed{5.0f};
  MinMax startSize{1.0f};
  glm::vec4 startColor{1.0f};
  float gravityModifier = 0.0f;  // times 9.81 units/s^2 downwards (world -y)
  SimulationSpace simulationSpace = SimulationSpace::Local;
  int maxParticles = 1000;
  bool playOnAwake = true;
  bool unscaledTime = false;
};

struct ParticleBurst {
  float time = 0.0f;  // seconds into the cycle
  int count = 30;
  int cycles = 1;          // how many times the burst repeats in one cycle
  float interval = 0.01f;  // seconds between repeats
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10.0f;  // particles per second
  std::vector<ParticleBurst> bursts;
};

struct ParticleShapeModule {
  bool enabled = true;
  EmitterShape shape = EmitterShape::Cone;
  float radius = 1.0f;  // sphere radius, cone base radius
  float angle = 25.0f;  // cone half-angle in degrees
  glm::vec3 boxSize{1.0f};
};

// Colour multiplied over each particle's life: startColor*start -> startColor*end.
struct ParticleColorOverLifetime {
  bool enabled = false;
  glm::vec4 start{1.0f};
  glm::vec4 end{1.0f, 1.0f, 1.0f, 0.0f};
};

struct ParticleSizeOverLifetime {
  bool enabled = false;
  float start = 1.0f;
  float end = 1.0f;
};

// A particle emitter simulated on the CPU, deterministically: each Play
// reseeds the system's own generator (from `randomSeed`, or from the global
// Random when `autoRandomSeed` is on, so seeding the global Random makes runs
// repeatable). Simulated by ParticleSystemUpdater at the end of the frame,
// after LateUpdate. Live particles are exposed as parallel arrays for the
// renderer. Deactivating the object stops and clears it. A playOnAwake
// system starts at the first simulation after it becomes enabled, so code
// that adds the component and sets its modules in the same frame is in time.
class ParticleSystem : public Component {
 public:
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleColorOverLifetime colorOverLifetime;
  ParticleSizeOverLifetime sizeOverLifetime;
  bool additive = false;  // render blend
  bool autoRandomSeed = true;
  uint32_t randomSeed = 0;

  // Plays this system and, with withChildren, every ParticleSystem below it
  // (inactive objects excepted). Playing a system that is still in its
  // emission cycles carries on; one whose emission has ended starts over
  // (its live particles remain).
  void Play(bool withChildren = true);
  // Stops emitting and playing; live particles finish their lives (clear: removed now).
  void Stop(bool withChildren = true, bool clear = false);
  // Removes every live particle; emission state is unchanged.
  void Clear(bool withChildren = true);
  // Emits count particles now, whether playing or not.
  void Emit(int count);

  // From Play until Stop, or for a one-shot system until its emission has
  // ended and its last particle died. A looping system plays until Stop.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  // Not named IsAlive: that is Object's "not destroyed", which component lookups use.
  bool IsPlayingOrAlive() const { return playing_ || !ages_.empty(); }
  float time() const { return time_; }  // seconds into the current cycle

  void SetStartColor(const glm::vec4& c) { main.startColor = c; }

  // ---- live particles, index-aligned; positions in the simulation space
  size_t particleCount() const { return ages_.size(); }
  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<glm::vec3>& velocities() const { return velocities_; }
  const std::vector<float>& sizes() const { return sizes_; }
  const std::vector<glm::vec4>& colours() const { return colours_; }
  const std::vector<float>& ages() const { return ages_; }
  const std::vector<float>& lifetimes() const { return lifetimes_; }
  glm::vec3 WorldPosition(size_t i) const;
  // Appends the live particles in world space.
  void AppendTo(std::vector<render::Particle>& out) const;

  // Advances by dt seconds; called by ParticleSystemUpdater.
  void Simulate(float dt);

  static void Reflect(TypeBuilder<ParticleSystem>& t);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlaySelf();
  void StopSelf(bool clear);
  void ClearSelf();
  void EmitOne();
  void Kill(size_t i);
  void RunEmission(float dt);
  int BurstsBetween(float from, float to, bool inclusiveStart) const;

  Random rng_{0};
  bool playing_ = false;
  bool emitting_ = false;
  bool autoPlayPending_ = false;
  bool cycleStart_ = false;  // bursts at exactly time_ are still due
  float delayLeft_ = 0;
  float time_ = 0;
  float rateCarry_ = 0;
  std::vector<glm::vec3> positions_, velocities_;
  std::vector<float> sizes_, startSizes_, ages_, lifetimes_;
  std::vector<glm::vec4> colours_, startColours_;

  template <class T>
  friend class SlotList;
  int systemSlot_ = -1;
};

// Simulates every enabled ParticleSystem of the World in EndOfFrame.
class ParticleSystemUpdater : public EngineSystem {
 public:
  static constexpr int kOrder = 400;
  void EndOfFrame(World& world) override;
  void Add(ParticleSystem* p) { items_.Add(p); }
  void Remove(ParticleSystem* p) { items_.Remove(p); }
  size_t count() const { return items_.size(); }
  // Every live particle of the World's enabled systems, in world space.
  void Collect(std::vector<render::Particle>& out) const;

 private:
  SlotList<ParticleSystem> items_;
};

template <>
struct FieldCodec<MinMax> {
  static std::string Read(MinMax& v, const nlohmann::json& j, FieldReadContext&);
  static nlohmann::json Write(const MinMax& v);
};
template <>
struct FieldCodec<ParticleMainModule> {
  static std::string Read(ParticleMainModule& v, const nlohmann::json& j, FieldReadContext&);
  static nlohmann::json Write(const ParticleMainModule& v);
};
template <>
struct FieldCodec<ParticleEmissionModule> {
  static std::string Read(ParticleEmissionModule& v, const nlohmann::json& j, FieldReadContext&);
  static nlohmann::json Write(const ParticleEmissionModule& v);
};
template <>
struct FieldCodec<ParticleShapeModule> {
  static std::string Read(ParticleShapeModule& v, const nlohmann::json& j, FieldReadContext&);
  static nlohmann::json Write(const ParticleShapeModule& v);
};
template <>
struct FieldCodec<ParticleColorOverLifetime> {
  static std::string Read(ParticleColorOverLifetime& v, const nlohmann::json& j, FieldReadContext&);
  static nlohmann::json Write(const ParticleColorOverLifetime& v);
};
template <>
struct FieldCodec<ParticleSizeOverLifetime> {
  static std::string Read(ParticleSizeOverLifetime& v, const nlohmann::json& j, FieldReadContext&);
  static nlohmann::json Write(const ParticleSizeOverLifetime& v);
};

}  // namespace tov
