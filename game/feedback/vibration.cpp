/*
 * Sends taps to whichever device haptics() returns at that moment and reads the stored switch for
 * each one, so a changed switch or device counts from the next tap. Cancel skips the switch check.
 */
#include "game/feedback/vibration.h"

#include "engine/store/player_prefs.h"

namespace tov {

HapticsRecorder& Vibration::Recorder() {
  static HapticsRecorder recorder;
  return recorder;
}

bool Vibration::IsOn() {
  return PlayerPrefs::GetInt("Vibration", 1) != 0;
}

void Vibration::Vibrate() {
  if (IsOn()) haptics()->LightImpact();
}

void Vibration::Vibrate(long milliseconds) {
  (void)milliseconds;
  Vibrate();
}

void Vibration::Vibrate(const std::vector<long>& pattern, int repeat) {
  if (IsOn()) haptics()->Pattern(pattern, repeat);
}

void Vibration::MediumImpact() {
  if (IsOn()) haptics()->MediumImpact();
}

void Vibration::Cancel() {
  haptics()->Cancel();
}

}  // namespace tov
