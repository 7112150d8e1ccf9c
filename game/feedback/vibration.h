#pragma once
#include <vector>

#include "engine/haptics/haptics.h"

namespace tov {

// Short haptic taps for member deaths, gates and the wheel, behind the
// player's stored switch "Vibration" (any value but 0 is on; missing is on).
// Taps go to the haptics device the front end hands over (a game
// controller's rumble on the desktop); until then, and in tests, to a
// recorder that keeps them.
class Vibration {
 public:
  // A null device goes back to the built-in recorder.
  static void SetHaptics(IHaptics* device) { device_ = device; }
  static IHaptics* haptics() { return device_ ? device_ : &Recorder(); }
  static HapticsRecorder& Recorder();

  // Whether the stored switch lets taps through.
  static bool IsOn();
  static void Vibrate();
  // The duration makes no difference: every tap is the same light impact.
  static void Vibrate(long milliseconds);
  static void Vibrate(const std::vector<long>& pattern, int repeat);
  // The firmer tap of a won level.
  static void MediumImpact();
  // Reaches the device whatever the switch says.
  static void Cancel();
  static bool HasVibrator() { return true; }
  static bool isAndroid() { return true; }

 private:
  static inline IHaptics* device_ = nullptr;
};

}  // namespace tov
