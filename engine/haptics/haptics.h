#pragma once
#include <string>
#include <vector>

namespace tov {

// Where haptic pulses go: a phone's haptics, a game controller's rumble, or
// the recorder of tests and headless runs.
class IHaptics {
 public:
  virtual ~IHaptics() = default;
  // The short light tap of deaths, gates and the wheel.
  virtual void LightImpact() = 0;
  // The firmer tap of a won level.
  virtual void MediumImpact() {}
  // Alternating off and on durations in milliseconds, starting with an off
  // stretch; `repeat` is the index to loop back to, -1 to play once.
  virtual void Pattern(const std::vector<long>& pattern, int repeat) {
    (void)pattern;
    (void)repeat;
  }
  // Ends a running pattern or pulse.
  virtual void Cancel() {}
};

// One pulse as the recorder saw it.
struct HapticPulse {
  enum class Kind { Light, Medium, Pattern, Cancel };
  Kind kind = Kind::Light;
  std::vector<long> pattern;
  int repeat = -1;
};

const char* HapticKindName(HapticPulse::Kind kind);

// Keeps every pulse it is given, in order (the most recent 10,000).
class HapticsRecorder : public IHaptics {
 public:
  static constexpr size_t kMaxPulses = 10000;

  void LightImpact() override { Add({HapticPulse::Kind::Light, {}, -1}); }
  void MediumImpact() override { Add({HapticPulse::Kind::Medium, {}, -1}); }
  void Pattern(const std::vector<long>& pattern, int repeat) override {
    Add({HapticPulse::Kind::Pattern, pattern, repeat});
  }
  void Cancel() override { Add({HapticPulse::Kind::Cancel, {}, -1}); }

  const std::vector<HapticPulse>& pulses() const { return pulses_; }
  size_t CountOf(HapticPulse::Kind kind) const;
  void Clear() { pulses_.clear(); }

 private:
  void Add(HapticPulse p);
  std::vector<HapticPulse> pulses_;
};

}  // namespace tov
