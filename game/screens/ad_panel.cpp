#include "game/screens/ad_panel.h"

#include "game/economy/pref_info.h"
#include "game/services/max_sdk_controller.h"

namespace tov {

// The backdrop is up only while a banner is: it hides itself at once when
// advertisements are off, and until the network shows its first banner.
void AdPanel::Start() {
  Instance.Reset(this);
  const MaxSdkController* sdk = MaxSdkController::Instance.get();
  const bool bannerUp = sdk && sdk->Network().BannerVisible();
  if (!PrefInfo::IsUsingAd() || !bannerUp) gameObject()->SetActive(false);
}

void AdPanel::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

TOV_REGISTER_COMPONENT(AdPanel)

}  // namespace tov
