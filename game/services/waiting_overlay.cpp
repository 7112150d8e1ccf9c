/*
 * Shows and hides a waiting view, the first child of its holder, and turns the view's spinner
 * while it is up.
 */
#include "game/services/waiting_overlay.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace tov {

void WaitingOverlay::Awake() {
  if (!Instance) Instance.Reset(this);
}

void WaitingOverlay::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

GameObject* WaitingOverlay::View() const {
  return transform()->childCount() > 0 ? transform()->GetChild(0)->gameObject() : nullptr;
}

// The spinner turns on real time, so it turns while the run is frozen too.
void WaitingOverlay::Update() {
  if (!IsShown()) return;
  if (GameObject* spinner = View()->FindChild("Spinner")) {
    Transform* t = spinner->transform();
    // The angle is in radians: 4 per second, so a full turn takes about 1.6 seconds at any frame
    // rate.
    t->SetLocalRotation(t->localRotation() *
                        glm::angleAxis(-4.0f * Time::unscaledDeltaTime(), glm::vec3(0, 0, 1)));
  }
}

void WaitingOverlay::Show() {
  // Counts calls, including those made while the overlay is already up.
  ++timesShown_;
  shown_ = true;
  if (GameObject* view = View()) view->SetActive(true);
}

void WaitingOverlay::Hide() {
  // The flag changes even when there is no view to switch.
  shown_ = false;
  if (GameObject* view = View()) view->SetActive(false);
}

TOV_REGISTER_COMPONENT(WaitingOverlay)

}  // namespace tov
