#pragma once
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "game/economy/lives_refill.h"
#include "game/foundation/game_event.h"

namespace tov {

enum class StateDropdown { On = 0, Off = 1 };

// The lives: the count, the refill clock against the local wall clock, and
// the two change notifications the badge and the out-of-lives panel follow.
// Lives come back one at a time, one per refill period, also while the app
// is closed: the stored anchor "LastDieTime" is the start of the running
// period.
class HeartManager : public Component {
 public:
  static inline Ref<HeartManager> Instance;

  static constexpr int MAX_HEART = 5;
  static inline float REFILL_TIME = 20.0f;  // minutes; set by CheckRefillTime
  static inline const std::string REFILL_TIMES = "50-1,100-3,200-5,300-10,1000-15";
  static inline GameEventOf<int> onUpdate;
  static inline GameEventOf<TimeSpan> onUpdateTime;

  StateDropdown UseHeartCounter = StateDropdown::On;
  bool showUGUI = false;
  Ref<GameObject> UGUI;
  Ref<Text> currentHeartText;
  Ref<Text> timeLeft;

  int currentHeart = 0;
  DateTime lastTime;
  TimeSpan span{0};
  std::vector<float> refillRates;
  std::vector<int> levels;
  float timer = 1.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // The refill is caught up against the wall clock both when the app goes to
  // the background and when it comes back, so hours spent away count.
  void OnApplicationPause(bool paused) override;

  int GetHeart() const { return currentHeart; }
  TimeSpan GetTimeLeft() const { return span; }
  void AddHeart(int amount);
  void UseHeart();
  void CheckRefillTime();
  void OnBuyUnlimited();

  // Re-reads the stored count and anchor and adds the lives the wall clock
  // has earned since.
  void CatchUp();

  static void Reflect(TypeBuilder<HeartManager>& t);

 private:
  void ParseTable();
  // Starts a fresh refill period now (the clock was idle at full lives, or
  // the last period ran out).
  void StartPeriod();
  void RaiseEvents();
};

}  // namespace tov

TOV_ENUM_NAMES(tov::StateDropdown, {tov::StateDropdown::On, "On"}, {tov::StateDropdown::Off, "Off"})
