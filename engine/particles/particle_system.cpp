/*
 * Emits particles, ages and moves them, and hands them to the renderer as one flat list. Enabling
 * a component adds it to the updater, which calls Simulate once per frame; Simulate starts a
 * pending auto-play, moves and removes old particles, runs emission, then recomputes colours and
 * sizes. Particles live in eight parallel arrays whose lengths must stay equal, with ages_ serving
 * as the count. Random choices made for a particle come from the system's own generator, so the
 * order of draws is part of the repeatable result.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {

// The constant exists for its initializer, which registers the updater's factory during static
// initialization.
[[maybe_unused]] const bool kSystemRegistered = [] {
  RegisterEngineSystem(
      {ParticleSystemUpdater::kOrder, [] { return std::make_unique<ParticleSystemUpdater>(); }});
  return true;
}();

constexpr float kGravity = 9.81f;
// A looping cycle shorter than this would spin the emission loop; data with
// a shorter one is run at this length.
constexpr float kMinLoopDuration = 0.01f;
// Keeps the division of age by lifetime in Simulate away from zero.
constexpr float kMinLifetime = 1e-4f;
// Cycles one frame may run through (a huge frame on a tiny looping cycle).
constexpr int kMaxCyclesPerStep = 64;

// A constant draws nothing from the generator, so turning a constant into a range shifts the later
// draws of a seeded run.
float Pick(Random& rng, const MinMax& m) {
  return m.min == m.max ? m.min : rng.Range(m.min, m.max);
}

// Normalizes a random point in the unit ball. Points too near the centre have no reliable
// direction and are drawn again; after eight tries +z is used, so the loop always ends.
glm::vec3 RandomDirection(Random& rng) {
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 v = rng.InsideUnitSphere();
    const float len = glm::length(v);
    if (len > 1e-4f) return v / len;
  }
  return {0, 0, 1};
}

}  // namespace

TOV_REGISTER_COMPONENT(ParticleSystem)

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
  t.Field("main", &ParticleSystem::main)
      .Field("emission", &ParticleSystem::emission)
      .Field("shape", &ParticleSystem::shape)
      .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
      .Field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
      .Field("additive", &ParticleSystem::additive)
      .Field("autoRandomSeed", &ParticleSystem::autoRandomSeed)
      .Field("randomSeed", &ParticleSystem::randomSeed);
}

// ---------------------------------------------------------------- control

void ParticleSystem::Play(bool withChildren) {
  if (!withChildren) {
    if (isActiveAndEnabled()) PlaySelf();
    return;
  }
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>())
    if (p->enabled()) p->PlaySelf();
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  if (!withChildren) {
    StopSelf(clear);
    return;
  }
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    p->StopSelf(clear);
}

void ParticleSystem::Clear(bool withChildren) {
  if (!withChildren) {
    ClearSelf();
    return;
  }
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
    p->ClearSelf();
}

// Starts a fresh run: reseeds, rewinds the cycle and reloads the delay. Live particles are left
// alone, so a restart can overlap the tail of the previous run.
void ParticleSystem::PlaySelf() {
  autoPlayPending_ = false;
  if (playing_ && emitting_) return;  // still in its cycles: carry on
  rng_.Reseed(autoRandomSeed ? Random::Global().NextU64() : randomSeed);
  playing_ = true;
  emitting_ = true;
  // Makes the first emission step include bursts at exactly time 0.
  cycleStart_ = true;
  time_ = 0;
  rateCarry_ = 0;
  delayLeft_ = std::isfinite(main.startDelay) ? std::max(0.0f, main.startDelay) : 0.0f;
  // Only warns; main.duration keeps its value and RunEmission applies the minimum. The negated
  // test also catches NaN.
  if (main.loop && !(main.duration >= kMinLoopDuration))
    Log::Warning("ParticleSystem: a looping duration of " + std::to_string(main.duration) +
                     " s is too short; using " + std::to_string(kMinLoopDuration) + " s",
                 gameObject()->name);
}

// Without clear, remaining particles still age and die, because Simulate moves them whatever
// playing_ says.
void ParticleSystem::StopSelf(bool clear) {
  autoPlayPending_ = false;
  playing_ = false;
  emitting_ = false;
  if (clear) ClearSelf();
}

void ParticleSystem::ClearSelf() {
  positions_.clear();
  velocities_.clear();
  sizes_.clear();
  startSizes_.clear();
  ages_.clear();
  lifetimes_.clear();
  colours_.clear();
  startColours_.clear();
}

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

// Only marks the start as pending. Simulate reads playOnAwake later, after the caller has had time
// to set the modules.
void ParticleSystem::OnEnable() {
  autoPlayPending_ = true;
  if (auto* sys = gameObject()->world().GetSystem<ParticleSystemUpdater>()) sys->Add(this);
}

// Clears before leaving the updater, since nothing would age the particles afterwards.
void ParticleSystem::OnDisable() {
  StopSelf(true);
  if (auto* sys = gameObject()->world().GetSystem<ParticleSystemUpdater>()) sys->Remove(this);
}

// ---------------------------------------------------------------- simulation

void ParticleSystem::EmitOne() {
  // At the limit new particles are dropped, not queued, and no random numbers are drawn for them.
  if (static_cast<int>(ages_.size()) >= main.maxParticles) return;
  glm::vec3 pos(0.0f), dir(0, 0, 1);
  if (shape.enabled) {
    switch (shape.shape) {
      case EmitterShape::Point:
        dir = RandomDirection(rng_);
        break;
      case EmitterShape::Sphere: {
        const glm::vec3 p = rng_.InsideUnitSphere();
        pos = p * shape.radius;
        const float len = glm::length(p);
        // The direction comes from the unscaled point, so a radius of 0 still sends particles
        // outwards in all directions.
        dir = len > 1e-4f ? p / len : RandomDirection(rng_);
        break;
      }
      case EmitterShape::Cone: {
        // Points on the base disc; the farther out, the more the direction leans outwards.
        const glm::vec2 u = rng_.InsideUnitCircle();
        pos = glm::vec3(u * shape.radius, 0.0f);
        const float r = glm::length(u);
        // r runs from 0 at the centre to 1 at the rim. With an angle of 25, a particle at r 0.5
        // tilts 12.5 degrees and one at the rim the full 25.
        const float tilt = glm::radians(glm::clamp(shape.angle, 0.0f, 90.0f)) * r;
        const glm::vec2 out = r > 1e-6f ? u / r : glm::vec2(0.0f);
        dir = glm::vec3(out * std::sin(tilt), std::cos(tilt));
        break;
      }
      case EmitterShape::Box:
        pos = glm::vec3(rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f), rng_.Range(-0.5f, 0.5f)) *
              shape.boxSize;
        break;
    }
  }
  const float speed = Pick(rng_, main.startSpeed);
  const float life = std::max(kMinLifetime, Pick(rng_, main.startLifetime));
  const float size = Pick(rng_, main.startSize);
  glm::vec3 vel = dir * speed;
  // World-space particles take the emitter's transform once, at birth, and do not follow it later.
  // Local ones are transformed when read, in WorldPosition.
  if (main.simulationSpace == SimulationSpace::World) {
    pos = transform()->TransformPoint(pos);
    vel = transform()->rotation() * vel;
  }
  positions_.push_back(pos);
  velocities_.push_back(vel);
  startSizes_.push_back(size);
  sizes_.push_back(size * (sizeOverLifetime.enabled ? sizeOverLifetime.start : 1.0f));
  ages_.push_back(0.0f);
  lifetimes_.push_back(life);
  startColours_.push_back(main.startColor);
  colours_.push_back(main.startColor *
                     (colorOverLifetime.enabled ? colorOverLifetime.start : glm::vec4(1.0f)));
}

// Removes in constant time by moving the last particle into slot i, so order is not kept and
// indices do not identify a particle across steps. A new per-particle array must be added here, in
// EmitOne and in ClearSelf.
void ParticleSystem::Kill(size_t i) {
  const size_t last = ages_.size() - 1;
  if (i != last) {
    positions_[i] = positions_[last];
    velocities_[i] = velocities_[last];
    sizes_[i] = sizes_[last];
    startSizes_[i] = startSizes_[last];
    ages_[i] = ages_[last];
    lifetimes_[i] = lifetimes_[last];
    colours_[i] = colours_[last];
    startColours_[i] = startColours_[last];
  }
  positions_.pop_back();
  velocities_.pop_back();
  sizes_.pop_back();
  startSizes_.pop_back();
  ages_.pop_back();
  lifetimes_.pop_back();
  colours_.pop_back();
  startColours_.pop_back();
}

// Counts particles due in (from, to], so a burst on the border of two steps fires once. With time
// 1, count 30, 3 cycles and interval 0.5, the repeats fall at 1, 1.5 and 2; the window from 1 to 2
// gives 60, or 90 with inclusiveStart.
int ParticleSystem::BurstsBetween(float from, float to, bool inclusiveStart) const {
  int n = 0;
  for (const auto& b : emission.bursts) {
    const int cycles = std::max(1, b.cycles);
    const float interval = std::max(0.0f, b.interval);
    for (int k = 0; k < cycles; ++k) {
      const float at = b.time + static_cast<float>(k) * interval;
      if ((inclusiveStart ? at >= from : at > from) && at <= to) n += std::max(0, b.count);
    }
  }
  return n;
}

void ParticleSystem::RunEmission(float dt) {
  if (delayLeft_ > 0) {
    // The delay uses up only its share of the step; the rest of dt goes to emission.
    const float used = std::min(delayLeft_, dt);
    delayLeft_ -= used;
    dt -= used;
    if (delayLeft_ > 0) return;
  }
  const float duration =
      main.loop ? std::max(kMinLoopDuration, main.duration) : std::max(0.0f, main.duration);
  // Splits the step at cycle ends. With duration 5, time 4.75 and dt 0.5, the first pass covers
  // 4.75 to 5 and the second 0 to 0.25. Time left after the last allowed pass is dropped.
  for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
    const float end = std::min(time_ + dt, duration);
    const float span = end - time_;
    int count = emission.enabled ? BurstsBetween(time_, end, cycleStart_) : 0;
    if (emission.enabled && emission.rateOverTime > 0) {
      // Carries the fraction between steps so the rate does not depend on frame length: at 10 per
      // second, a span of 0.25 gives 2.5, emits 2 and keeps 0.5, and the next such span emits 3.
      rateCarry_ += emission.rateOverTime * span;
      const float whole = std::floor(rateCarry_);
      rateCarry_ -= whole;
      count += static_cast<int>(whole);
    }
    cycleStart_ = false;
    Emit(count);
    dt -= span;
    time_ = end;
    if (time_ < duration) return;
    if (!main.loop) {
      emitting_ = false;
      return;
    }
    time_ = 0;
    cycleStart_ = true;
    // When the step ends exactly at the cycle's end, cycleStart_ stays set and the next step fires
    // the bursts at time 0.
    if (dt <= 0) return;
  }
}

void ParticleSystem::Simulate(float dt) {
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  if (autoPlayPending_) {
    autoPlayPending_ = false;
    if (main.playOnAwake) PlaySelf();
  }
  // Existing particles first; those born this step start at age 0 on the emitter.
  glm::vec3 g(0.0f, -kGravity * main.gravityModifier, 0.0f);
  // Local positions turn with the emitter, so world-down gravity is rotated into its space to keep
  // pulling downwards.
  if (main.simulationSpace == SimulationSpace::Local) g = glm::inverse(transform()->rotation()) * g;
  for (size_t i = 0; i < ages_.size();) {
    ages_[i] += dt;
    if (ages_[i] >= lifetimes_[i]) {
      Kill(i);
      // i stays put because Kill has moved a particle not yet advanced into this slot.
      continue;
    }
    velocities_[i] += g * dt;
    positions_[i] += velocities_[i] * dt;
    ++i;
  }
  if (playing_ && emitting_) RunEmission(dt);
  for (size_t i = 0; i < ages_.size(); ++i) {
    // t stays below 1, as particles that reached their lifetime are gone. Colour and size are
    // computed from the start values each time, so no error builds up.
    const float t = ages_[i] / lifetimes_[i];
    colours_[i] = startColours_[i] * (colorOverLifetime.enabled ? glm::mix(colorOverLifetime.start,
                                                                           colorOverLifetime.end, t)
                                                                : glm::vec4(1.0f));
    sizes_[i] = startSizes_[i] * (sizeOverLifetime.enabled
                                      ? glm::mix(sizeOverLifetime.start, sizeOverLifetime.end, t)
                                      : 1.0f);
  }
  // A one-shot system counts as playing until its last particle has died.
  if (playing_ && !emitting_ && ages_.empty()) playing_ = false;
}

glm::vec3 ParticleSystem::WorldPosition(size_t i) const {
  return main.simulationSpace == SimulationSpace::World
             ? positions_[i]
             : transform()->TransformPoint(positions_[i]);
}

void ParticleSystem::AppendTo(std::vector<render::Particle>& out) const {
  out.reserve(out.size() + ages_.size());
  for (size_t i = 0; i < ages_.size(); ++i) {
    render::Particle& p = out.emplace_back();
    p.position = WorldPosition(i);
    p.size = sizes_[i];
    p.color = colours_[i];
    p.blend = additive ? render::ParticleBlend::Additive : render::ParticleBlend::Alpha;
  }
}

// ---------------------------------------------------------------- updater

void ParticleSystemUpdater::EndOfFrame(World& world) {
  // A scaled delta of 0 freezes motion, but Simulate still runs, so pending starts and bursts at
  // time 0 still happen.
  const float scaled = world.deltaTime();
  const float real = world.unscaledDeltaTime();
  items_.ForEach([&](ParticleSystem* p) {
    world.SafeCall(p, "ParticleSystem", [&] { p->Simulate(p->main.unscaledTime ? real : scaled); });
  });
}

void ParticleSystemUpdater::Collect(std::vector<render::Particle>& out) const {
  items_.ForEachConst([&](const ParticleSystem* p) { p->AppendTo(out); });
}

}  // namespace tov
