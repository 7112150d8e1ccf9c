#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/particles/particle_system.h"

namespace tov {

// The firework particle effects of the win and reward moments.
class EffectManager : public Component {
 public:
  static inline Ref<EffectManager> Instance;

  std::vector<Ref<ParticleSystem>> fireworks;   // win screen; [4] follows the crowd at the win
  std::vector<Ref<ParticleSystem>> fireworks2;  // reward moments

  void Start() override;
  void OnDestroy() override;

  void PlayFireWork();
  void PlayFireWork2();
  void StopFireWork2();
  void PlayFireWorkNew(glm::vec3 pos);

  // Builds the manager with its fireworks: bursts of bright sparks that
  // fall and fade. `view` is the run camera's transform: the win screen's
  // four bursts and the reward moments' two sit in front of it, so they go
  // off wherever the camera is; the fifth, which the win moves onto the
  // crowd, stays in the world under `world`. The systems wait for Play.
  static EffectManager* Build(Transform* view, Transform* world);

  static void Reflect(TypeBuilder<EffectManager>& t) {
    t.Field("fireworks", &EffectManager::fireworks).Field("fireworks2", &EffectManager::fireworks2);
  }
};

}  // namespace tov
