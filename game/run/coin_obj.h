#pragma once
#include "engine/core/field_codec.h"
#include "engine/particles/particle_system.h"

namespace tov {

// A spinning coin that the first crowd member to touch it picks up (once).
class CoinObj : public Component {
 public:
  static constexpr float kSpinDegreesPerSecond = 100.0f;

  bool isActived = false;
  TransformRef trans;
  Ref<GameObject> meshObj;
  Ref<ParticleSystem> effect;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider* other) override;

  static void Reflect(TypeBuilder<CoinObj>& t) {
    t.Field("trans", &CoinObj::trans)
        .Field("meshObj", &CoinObj::meshObj)
        .Field("effect", &CoinObj::effect);
  }
};

}  // namespace tov
