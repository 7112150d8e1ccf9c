#include "game/feedback/vibration.h"

namespace tov {

void Vibration::Vibrate() {
  if (device_) device_->LightImpact();
}

void Vibration::Vibrate(long milliseconds) {
  (void)milliseconds;
  Vibrate();
}

void Vibration::Vibrate(const std::vector<long>& pattern, int repeat) {
  // Patterns need the platform's vibrator service, which the desktop lacks.
  (void)pattern;
  (void)repeat;
}

}  // namespace tov
