#pragma once
#include <glm/glm.hpp>

#include "engine/camera/camera.h"
#include "engine/core/field_codec.h"

namespace tov {

// The older run camera: a parent object placed at a fixed offset from a
// followed transform. The run no longer drives it, and it has no per-frame
// behaviour; level callbacks may still set it up and end it.
class CameraMove : public Component {
 public:
  static inline Ref<CameraMove> Instance;  // the first one created

  TransformRef playerTrans;  // the followed transform
  TransformRef parTrans;     // the moved parent
  Ref<Camera> cam;           // the main camera
  float startField = 60.0f;  // its field of view, recorded at creation and at SetUp
  float zoomInField = 50.0f;
  float startFieldTrailer = 120.0f;
  glm::vec3 startPos{0.0f, 5.1f, -6.03f};
  bool isMoving = false;
  glm::vec3 offset{0.0f};

  void Awake() override;

  void SetUp(Transform* followTrans);
  void EndFollow();
  void CalculateOffset();

  static void Reflect(TypeBuilder<CameraMove>& t) {
    t.Field("playerTrans", &CameraMove::playerTrans)
        .Field("parTrans", &CameraMove::parTrans)
        .Field("zoomInField", &CameraMove::zoomInField)
        .Field("startFieldTrailer", &CameraMove::startFieldTrailer)
        .Field("startPos", &CameraMove::startPos)
        .Field("offset", &CameraMove::offset)
        .Method("EndFollow", &CameraMove::EndFollow)
        .Method("CalculateOffset", &CameraMove::CalculateOffset);
  }
};

}  // namespace tov
