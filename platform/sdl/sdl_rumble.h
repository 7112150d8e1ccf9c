#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/haptics/haptics.h"

struct _SDL_GameController;

namespace tov::sdl {

// Haptic pulses as game-controller rumble: the desktop's stand-in for a
// phone's haptics. The first controller that can rumble is used; it is
// looked for again at the next pulse when it is unplugged. Without a
// controller every pulse does nothing. Patterns run on an SDL timer.
class SdlRumble : public IHaptics {
 public:
  // Strength (0..0xFFFF of the low- and high-frequency motors) and length of a tap.
  struct Pulse {
    uint16_t low, high;
    uint32_t milliseconds;
  };
  static constexpr Pulse kLight{0x3000, 0x6000, 40};
  static constexpr Pulse kMedium{0x7000, 0xA000, 80};
  static constexpr Pulse kPatternPulse{0x5000, 0x8000, 0};  // length from the pattern

  SdlRumble();
  ~SdlRumble() override;
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  void LightImpact() override { Rumble(kLight); }
  void MediumImpact() override { Rumble(kMedium); }
  void Pattern(const std::vector<long>& pattern, int repeat) override;
  void Cancel() override;

  // A controller that rumbles is connected (looks for one).
  bool HasController();
  // Pulses sent to a controller so far.
  int pulsesSent() const { return pulsesSent_; }

 private:
  static uint32_t PatternStep(uint32_t interval, void* self);
  void Rumble(Pulse p);
  _SDL_GameController* Controller();
  void StopPattern();

  bool started_ = false;
  _SDL_GameController* controller_ = nullptr;
  int pulsesSent_ = 0;
  std::mutex mutex_;  // the pattern timer runs on SDL's timer thread
  std::vector<long> pattern_;
  int repeat_ = -1;
  size_t step_ = 0;
  int timer_ = 0;
};

}  // namespace tov::sdl
