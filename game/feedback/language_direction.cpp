/*
 * Applies the reading direction once in Awake and again on each language change, until OnDestroy
 * removes the listener.
 */
#include "game/feedback/language_direction.h"

#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "game/feedback/localization.h"

namespace tov {

void LanguageDirection::Awake() {
  Apply();
  Ref<LanguageDirection> self(this);
  // Registered after the first Apply, which may itself load English and notify listeners.
  // SwitchLanguage calls copies, so this can still run after removal; hence the check on self.
  listener_ = Localization::AddLanguageChangedListener([self] {
    if (LanguageDirection* me = self.get()) me->Apply();
  });
}

void LanguageDirection::OnDestroy() {
  if (listener_ != 0) Localization::RemoveLanguageChangedListener(listener_);
  listener_ = 0;
}

void LanguageDirection::Apply() {
  if (EventSystem* events = gameObject()->world().GetSystem<EventSystem>())
    events->SetLayoutDirection(Localization::IsRightToLeft() ? LayoutDirection::RightToLeft
                                                             : LayoutDirection::LeftToRight);
}

TOV_REGISTER_COMPONENT(LanguageDirection)

}  // namespace tov
