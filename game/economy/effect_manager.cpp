/*
 * Builds two sets of fireworks and plays them on request. The list fireworks holds four bursts in
 * front of the camera and, last, one that PlayFireWorkNew moves to a given position; fireworks2
 * holds two bursts whose objects stay inactive until PlayFireWork2 switches them on. Build fixes
 * the order of the first list, and PlayFireWorkNew depends on it. Instance is set in Start, so
 * other code finds the manager only from then on.
 */
#include "game/economy/effect_manager.h"

#include <utility>

#include "engine/core/world.h"
#include "game/economy/economy_ui.h"
#include "game/feedback/sound_manager.h"

namespace tov {

void EffectManager::Start() {
  // A second manager leaves the first one registered and stays alive; OnDestroy clears the
  // reference only for its holder.
  if (!Instance) Instance.Reset(this);
}

void EffectManager::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void EffectManager::PlayFireWork() {
  // This plays the whole list, including the movable burst at index 4, which goes off wherever it
  // was last placed.
  for (auto& f : fireworks)
    if (ParticleSystem* p = f.get()) p->Play();
}

void EffectManager::PlayFireWork2() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(SFX::firework, 1.0f, 0.0f);
  for (auto& f : fireworks2)
    if (ParticleSystem* p = f.get()) {
      // Switched on first, since Build and StopFireWork2 leave the object inactive.
      p->gameObject()->SetActive(true);
      p->Play();
    }
}

void EffectManager::StopFireWork2() {
  for (auto& f : fireworks2)
    if (ParticleSystem* p = f.get()) p->gameObject()->SetActive(false);
}

void EffectManager::PlayFireWorkNew(glm::vec3 pos) {
  // Index 4 is the burst Build adds after the four shots; a shorter list means it is absent and
  // nothing plays.
  if (fireworks.size() <= 4) return;
  ParticleSystem* p = fireworks[4].get();
  if (!p) return;
  p->transform()->SetPosition(pos);
  p->Play(true);
}

namespace {

// One burst of sparks in `colour`, simulated in the world so a moving
// camera leaves them behind as real fireworks would.
ParticleSystem* MakeFirework(Transform* parent, const char* name, glm::vec3 at, glm::vec4 colour,
                             float delay) {
  GameObject* go = MakeChildObject(parent, name);
  go->transform()->SetLocalPosition(at);
  auto* p = go->AddComponent<ParticleSystem>();
  p->main.duration = 1.6f;
  p->main.loop = false;
  p->main.playOnAwake = false;
  p->main.startDelay = delay;
  p->main.startLifetime = {1.0f, 1.3f};
  p->main.startSpeed = {2.6f, 3.4f};
  p->main.startSize = {0.1f, 0.16f};
  p->main.startColor = colour;
  p->main.gravityModifier = 0.25f;
  p->main.simulationSpace = SimulationSpace::World;
  p->main.maxParticles = 200;
  // No steady stream: the sparks come from the burst alone, and loop is off, so one Play gives one
  // firework.
  p->emission.rateOverTime = 0.0f;
  p->emission.bursts = {ParticleBurst{0.0f, 90, 1, 0.01f}};
  p->shape.shape = EmitterShape::Sphere;
  p->shape.radius = 0.15f;
  p->colorOverLifetime.enabled = true;
  p->colorOverLifetime.start = glm::vec4(1.0f);
  // The alpha falls to 0 over the lifetime, so sparks fade instead of vanishing at once.
  p->colorOverLifetime.end = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  p->sizeOverLifetime.enabled = true;
  p->sizeOverLifetime.start = 1.0f;
  p->sizeOverLifetime.end = 0.2f;
  // Blended, not added: on the bright sky added sparks would wash out white.
  p->additive = false;
  return p;
}

constexpr glm::vec4 kGold{1.0f, 0.82f, 0.25f, 1.0f};
constexpr glm::vec4 kPink{1.0f, 0.38f, 0.62f, 1.0f};
constexpr glm::vec4 kCyan{0.35f, 0.86f, 1.0f, 1.0f};
constexpr glm::vec4 kLime{0.55f, 1.0f, 0.35f, 1.0f};
constexpr glm::vec4 kViolet{0.72f, 0.48f, 1.0f, 1.0f};

}  // namespace

EffectManager* EffectManager::Build(Transform* view, Transform* world) {
  GameObject* root = MakeChildObject(world, "EffectManager");
  auto* effects = root->AddComponent<EffectManager>();
  GameObject* front = MakeChildObject(view, "Fireworks");
  // In front of the camera (its forward is +z), high on the screen's sides
  // and above the middle, one after another.
  const struct {
    glm::vec3 at;
    glm::vec4 colour;
    float delay;
  } shots[] = {{{-3.2f, 4.2f, 16.0f}, kGold, 0.0f},
               {{3.4f, 4.8f, 17.0f}, kPink, 0.25f},
               {{-0.4f, 6.0f, 18.0f}, kCyan, 0.5f},
               {{2.0f, 2.8f, 15.0f}, kLime, 0.75f}};
  for (const auto& s : shots)
    effects->fireworks.emplace_back(
        MakeFirework(front->transform(), "Firework", s.at, s.colour, s.delay));
  // Must stay the fifth entry, after the shots. It hangs under the root rather than the camera, so
  // it keeps its place when the view moves.
  effects->fireworks.emplace_back(
      MakeFirework(root->transform(), "CrowdFirework", glm::vec3(0.0f), kGold, 0.0f));
  for (const auto& [at, colour] :
       {std::pair{glm::vec3(-1.8f, 3.4f, 12.0f), kViolet}, {glm::vec3(1.9f, 3.0f, 12.0f), kGold}}) {
    ParticleSystem* p = MakeFirework(front->transform(), "RewardFirework", at, colour, 0.0f);
    p->gameObject()->SetActive(false);
    effects->fireworks2.emplace_back(p);
  }
  return effects;
}

TOV_REGISTER_COMPONENT(EffectManager)

}  // namespace tov
