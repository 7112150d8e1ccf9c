#include "game/screens/ad_panel.h"

#include "game/economy/pref_info.h"

namespace tov {

void AdPanel::Start() {
  Instance.Reset(this);
  if (!PrefInfo::IsUsingAd()) gameObject()->SetActive(false);
}

void AdPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

TOV_REGISTER_COMPONENT(AdPanel)

}  // namespace tov
