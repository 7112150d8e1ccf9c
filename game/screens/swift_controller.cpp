/*
 * Turns a horizontal drag into a single page turn. Update stores world x at the press and compares
 * it with world x at the release, so both readings come from PointerWorldX and share its units.
 */
#include "game/screens/swift_controller.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/select_level_panel.h"

namespace tov {

float SwiftController::PointerWorldX() const {
  const glm::vec3 pointer = Input::mousePosition();
  if (const Camera* camera = Camera::main())
    return camera->ScreenToWorldPoint({pointer.x, pointer.y, kDepth}).x;
  const ScreenState* screen = gameObject()->world().GetSystem<ScreenState>();
  const float height = screen && screen->height() > 0 ? static_cast<float>(screen->height()) : 1.0f;
  // The screen's height counts as 10 units: on a screen 1920 pixels tall, 192 pixels of travel
  // give 1.0.
  return pointer.x / height * 10.0f;
}

bool SwiftController::PointerOnArea() const {
  const auto* rect = gameObject()->GetComponent<RectTransform>();
  return rect && rect->ContainsScreenPoint(glm::vec2(Input::mousePosition()));
}

void SwiftController::Update() {
  if (Input::GetMouseButtonDown(0) && PointerOnArea()) {
    prevPos = PointerWorldX();
    isClick = true;
  }
  // A press outside the area leaves isClick false, so its release is ignored.
  if (!isClick || !Input::GetMouseButtonUp(0)) return;
  isClick = false;
  offsetX = PointerWorldX() - prevPos;
  SelectLevelPanel* p = panel.get();
  if (!p) return;
  if (offsetX > kSwipeDistance)
    p->Previous();
  else if (offsetX < -kSwipeDistance)
    p->Next();
}

TOV_REGISTER_COMPONENT(SwiftController)

}  // namespace tov
