/*
 * Places the finish staircase ahead of the crowd and catches members that run past its last step.
 * SetUp moves and shows the staircase, then remembers the step with the greatest z. FixedUpdate
 * depends on that step, so it does nothing until SetUp has found one, and it hands each
 * overrunning member to StairObj::Take.
 */
#include "game/run/stair_controller.h"

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/foundation/my_debug.h"
#include "game/run/player_controller.h"

namespace tov {

void StairController::Start() {
  Instance.Reset(this);
}

void StairController::OnDestroy() {
  // An older copy destroyed after a newer one has registered must not clear the newer one's
  // registration.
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
  // Time becomes a number of physics steps: 2 seconds at 0.02 s are 100 steps, so a speed of 0.1
  // puts the staircase 10 units past startZ.
  stairs->SetPosition({p.x, p.y, startZ + time / TimeSettings::kFixedDeltaTime * speed});
  stairs->gameObject()->SetActive(true);
  topStep_.Reset();
  for (StairObj* step : stairs->gameObject()->GetComponentsInChildren<StairObj>())
    if (!topStep_ || step->transform()->position().z > topStep_->transform()->position().z)
      topStep_.Reset(step);
}

void StairController::FixedUpdate() {
  Transform* stairs = trans.get();
  PlayerController* crowd = PlayerController::Instance.get();
  if (!stairs || !stairs->gameObject()->activeInHierarchy() || !crowd ||
      crowd->listCharacters.empty())
    return;
  StairObj* top = topStep_.get();
  if (!top) return;
  const Collider* box = top->GetComponent<Collider>();
  // A step without a collider ends at its own position.
  const float end = box ? box->bounds().max.z : top->transform()->position().z;
  // From the back: taking a member removes only it from the list.
  auto& members = crowd->listCharacters;
  for (size_t i = members.size(); i-- > 0;)
    if (PlayerCharacter* m = members[i].get(); m && m->transform()->position().z > end)
      top->Take(m);
}

TOV_REGISTER_COMPONENT(StairController)

}  // namespace tov
