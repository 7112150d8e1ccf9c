#include "game/run/stair_controller.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/foundation/my_debug.h"

namespace tov {

void StairController::Start() {
  Instance.Reset(this);
}

void StairController::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void StairController::SetUp(float time, float speed, float startZ) {
  MyDebug::Log(
      [&] {
        std::ostringstream line;
        line << "Time: " << time;
        return line.str();
      },
      gameObject());
  Transform* stairs = trans.get();
  if (!stairs) {
    Log::Error("the staircase controller has no staircase (trans); the crowd cannot climb",
               gameObject()->name);
    return;
  }
  const glm::vec3 p = stairs->position();
  stairs->SetPosition({p.x, p.y, startZ + time / TimeSettings::kFixedDeltaTime * speed});
  stairs->gameObject()->SetActive(true);
}

TOV_REGISTER_COMPONENT(StairController)

}  // namespace tov
