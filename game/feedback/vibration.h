#pragma once
#include <vector>

namespace tov {

// Where haptic taps go: the device's haptics on a phone, a recorder in tests.
class IHaptics {
 public:
  virtual ~IHaptics() = default;
  virtual void LightImpact() = 0;
  virtual void MediumImpact() {}
};

// Short haptic taps for member deaths, gates and the wheel. Without a haptics
// device (desktop) a tap does nothing. The player's stored switch is honoured
// once stored settings exist.
class Vibration {
 public:
  static void SetHaptics(IHaptics* device) { device_ = device; }
  static IHaptics* haptics() { return device_; }

  static void Vibrate();
  // The duration makes no difference: every tap is the same light impact.
  static void Vibrate(long milliseconds);
  static void Vibrate(const std::vector<long>& pattern, int repeat);
  // The firmer tap of a won level.
  static void MediumImpact() {
    if (device_) device_->MediumImpact();
  }
  static void Cancel() {}
  static bool HasVibrator() { return true; }

 private:
  static inline IHaptics* device_ = nullptr;
};

}  // namespace tov
