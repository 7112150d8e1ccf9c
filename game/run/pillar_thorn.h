#pragma once
#include <glm/glm.hpp>

#include "game/run/killable_obj_interface.h"

namespace tov {

// A spinning thorn pillar: a killer that turns by v3Speed degrees every frame.
class PillarThorn : public KillableObjInterface {
 public:
  static constexpr float kHideBeyondZ = 24.0f;

  glm::vec3 v3Speed{0.0f};  // degrees per frame about x, y, z
  TransformRef trans;       // the rotating part
  Ref<GameObject> meshGameObj;

  void Start() override;
  void Update() override;
  void Hide();

  static void Reflect(TypeBuilder<PillarThorn>& t) {
    t.Base<KillableObjInterface>()
        .Field("v3Speed", &PillarThorn::v3Speed)
        .Field("trans", &PillarThorn::trans)
        .Field("meshGameObj", &PillarThorn::meshGameObj)
        .Method("Hide", &PillarThorn::Hide);
  }
};

}  // namespace tov
