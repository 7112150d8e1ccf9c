#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"

namespace tov {

// The in-run progress bar: fills as the crowd's main member approaches the
// finish area, and switches the finish icon once it is reached.
class ProgressComponent : public Component {
 public:
  Ref<Image> progressImg;  // the fill
  Ref<Image> finishImg;    // the finish icon
  std::string unreachImg;  // icon sprite before the finish is reached
  std::string reachImg;    // icon sprite once it is reached
  Ref<Collider> finishCollider;
  glm::vec3 finishPoint{0.0f};
  float distance = 0.0f;  // z from the start of the bar to finishPoint

  // Called by the HUD when a level starts.
  void SetUp();
  // Stops following the crowd.
  void Clear();

  // The fill for a main member at z: 1 - (finish z - z) / distance, and 1
  // once the finish is reached.
  float FillAt(float z) const;

  static void Reflect(TypeBuilder<ProgressComponent>& t) {
    t.Field("progressImg", &ProgressComponent::progressImg)
        .Field("finishImg", &ProgressComponent::finishImg)
        .Field("unreachImg", &ProgressComponent::unreachImg)
        .Field("reachImg", &ProgressComponent::reachImg);
  }

 private:
  Routine Progress();
};

}  // namespace tov
