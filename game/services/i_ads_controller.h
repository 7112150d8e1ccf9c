#pragma once
#include <functional>
#include <string>

namespace tov {

class MasterAdsController;

// One advertisement network as the pacing drives it. Implementations are
// components on child objects of the pacing component.
class IAdsController {
 public:
  virtual ~IAdsController() = default;
  virtual void Init(MasterAdsController* ctr, std::function<void()> callback) = 0;
  virtual void LoadBanner() = 0;
  virtual bool ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void LoadInterstitial() = 0;
  virtual bool ShowInterstitial() = 0;
  virtual void LoadInterstitialEvents() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual bool ShowRewardedVideo() = 0;
  virtual void OnRewarded() = 0;
  virtual void LoadNativeAd() = 0;
  virtual void ShowNativeAd() = 0;
  virtual void HideNativeAd() = 0;
  virtual void SetNext(IAdsController* ctr) = 0;
  // The network's text name ("Admob", "MaxSdk", ...), used to reorder the list.
  virtual std::string NetworkName() const = 0;
};

}  // namespace tov
