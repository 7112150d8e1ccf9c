/*
 * Shows a message in the holder's first child, then hides it when Update has counted left_ down in
 * unscaled time.
 */
#include "game/services/share_notice.h"

#include "engine/core/world.h"

namespace tov {

void ShareNotice::Awake() {
  if (!Instance) Instance.Reset(this);
}

void ShareNotice::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void ShareNotice::SetViewActive(bool active) {
  if (transform()->childCount() > 0) transform()->GetChild(0)->gameObject()->SetActive(active);
}

void ShareNotice::Show(const std::string& message) {
  if (Text* t = text.get()) t->SetText(message);
  // A new message restarts the full time; it does not add to what was left.
  left_ = kSeconds;
  SetViewActive(true);
}

void ShareNotice::Update() {
  // Returning here means the view is hidden once per showing, not every frame.
  if (left_ <= 0.0f) return;
  left_ -= Time::unscaledDeltaTime();
  if (left_ <= 0.0f) SetViewActive(false);
}

TOV_REGISTER_COMPONENT(ShareNotice)

}  // namespace tov
