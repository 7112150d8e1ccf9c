/*
 * Reveals track objects by tag as the trigger reaches them. Touches before the run starts are
 * dropped, not stored, so such an object has to enter again to be revealed.
 */
#include "game/run/culling_check.h"

#include "engine/physics/collider.h"
#include "game/levelflow/game_controller.h"
#include "game/run/run_layers.h"

namespace tov {

void CullingCheck::OnTriggerEnter(Collider* other) {
  GameController* game = GameController::Instance.get();
  if (!game || !game->isStart || !other) return;
  GameObject* go = other->gameObject();
  if (go->CompareTag("CullingObject")) go->SetLayer(RunLayers::Get(RunLayers::kObjectFog));
  // The count is tested first because an empty holder has no child 0.
  if (go->CompareTag("EnemyCulling") && go->transform()->childCount() > 0)
    go->transform()->GetChild(0)->gameObject()->SetActive(true);
}

TOV_REGISTER_COMPONENT(CullingCheck)

}  // namespace tov
