#pragma once
#include <functional>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform_ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/economy/wheel_catalogue.h"
#include "game/screens/panel.h"

namespace tov {

// The older fortune wheel: its prize is drawn from a weighted list before
// the wheel turns, and the turn is animated to land on that segment. One
// free turn per calendar day (the stored "LastSpin" day), more for a
// rewarded advertisement; every prize is paid in hints.
class SpinPanelOld : public Panel {
 public:
  static inline Ref<SpinPanelOld> Instance;

  Ref<Text> onCountdownText;
  Ref<Button> freeSpin, adsSpin;
  Ref<GameObject> maskBtn1, maskBtn2;
  TransformRef spinObj;
  std::vector<int> rewardList;
  std::vector<Ref<Text>> coinTextList;
  int coinReward = 0;
  std::vector<WeightedValue> PricesWithWeights{{1, 0.0f},  {2, 64.8f}, {3, 0.2f},
                                               {4, 10.0f}, {5, 20.0f}, {6, 5.0f}};
  float SpinDuration = 5.0f;
  std::vector<int> _weightedList;
  bool _spinning = false;
  float _anglePerItem = 60.0f;
  float timer = 0.0f;
  float timeDelay = 0.2f;
  float upSpeed = 0.1f;
  float downSpeed = 0.3f;
  DateTime nextDay;
  DateTime::Duration countdown{0};

  // The fly-in's target of this panel's hint counter.
  int hintTarget = 0;
  std::function<void()> openCoinShop;

  void PostInit() override { Instance.Reset(this); }
  void Start() override;
  void OnDestroy() override;

  void SetUp();
  void OnClickFreeSpin() { OnSpin(true); }
  void OnClickAdsSpin();
  void OnSpin(bool isFree);
  int GetRandomNumber();
  void Close() override;
  // A turn under way is not closed by the back key (it would be lost): the
  // panel stays open and keeps its place on the back-key stack.
  void OnBack() override;
  void OnclickShopCoin();
  void ResetOnNextDay();

  static void Reflect(TypeBuilder<SpinPanelOld>& t);

 private:
  void Show(GameObject* go, bool on);
  void StartCountdown();
  Routine SpinTheWheel(float from, float to, float duration, int number, bool isFree);
  Routine StartTimer();
  Routine PlaySpinSound();
  Routine UpdateTimer();
};

}  // namespace tov
