#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform_ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/reward_data.h"
#include "game/feedback/sfx.h"
#include "game/screens/panel.h"

namespace tov {

// One segment's view on the wheel: the reward's label and picture on a
// wedge that lights up while it passes under the pointer.
class SpinLane : public Component {
 public:
  Ref<Text> rewardText;
  Ref<Image> rewardIcon;
  Ref<Image> panelImg;
  std::string panelSprite;
  std::string selectPanelSprite;

  void SetUp(const RewardData& data);
  void SetSelected(bool isSelected);

  // "+250<sprite=0>", "+5<sprite=3>", "+1<sprite=1>", or the free hero text.
  static std::string RewardLabel(const RewardData& data);

  static void Reflect(TypeBuilder<SpinLane>& t);
};

// The fortune wheel: eight segments of rewards turned frame by frame
// through speed-up, steady spin, slow-down and a final creep; the reward is
// the segment under the pointer when it stops. One free turn every 24
// hours ("LastSpinTime"), further turns for a rewarded advertisement, and
// a second advertisement pays the same reward again.
class SpinPanel : public Panel {
 public:
  static inline Ref<SpinPanel> Instance;

  std::vector<RewardData> rewardDatas;
  std::vector<Ref<SpinLane>> lanes;
  Ref<GameObject> freeSpinBtn, adSpinBtn, x2RewardBtn, noThankBtn;
  TransformRef wheelTransform;
  TransformRef arrow;
  SFX rollSFX = SFX::spin;
  SFX winSFX = SFX::endSpin;
  SFX startSFX = SFX::clickSFX;
  SFX winSFX2 = SFX::clap;
  SFX startSFX2 = SFX::show;
  SFX musicSFX = SFX::beforeEnd;
  Ref<Text> timeText;
  std::string coinSprite = "coin";
  // The coins an owned skin's segment gives instead (the catalogue's).
  int ownedSkinCoins = 1000;

  float x = 1.1f;
  bool isSpinning = false;
  bool check = false, check2 = true, check3 = false;
  float check2Timer = 1.0f;
  float rate = 1.0f;
  float playSFXTimer = 0.3f;
  int lastBlock = -1;
  glm::vec3 velocity{0.0f};
  float startVel = 0.0f;
  float timer = 0.0f;
  bool isWaitingFreeSpin = false;
  bool isStart = false;
  int highLightIndex = 0;
  float waitTimer = 0.0f;
  bool canSpin = true;
  bool adSpin = false;
  RewardData currentResult;
  int currentBlock = -1;

  // The fly-in's targets (RewardEffect::targets) of this panel's coin, gem
  // and hint counters; the scene sets them when it connects the counters.
  int coinTarget = 0, gemTarget = 0, hintTarget = 0;
  // The coin shop, when the scene has one.
  std::function<void()> openCoinShop;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void Update() override;

  void SetUp();
  void Spin();
  void AdSpin();
  void X2Reward();
  void ChooseNo();
  void Reward();
  void ToShop();
  void Close() override;
  // The back key closes the panel like its close button; during a turn the
  // panel stays open and keeps its place on the back-key stack.
  void OnBack() override;

  // The wheel's rotation about z, in [0, 360).
  float WheelAngle() const;
  // The reward lanes as the pointer reads them now.
  int SegmentUnderPointer() const;

  static void Reflect(TypeBuilder<SpinPanel>& t);

 private:
  void SetItem();
  void StartTurn();
  void Turning(float dt);
  void TurnBy(float speed);
  void CheckSegment(float dt);
  void OnSpinSucceed();
  void IdleDisplay(float dt);
  void LightOnly(int index);
  void ShowButton(const Ref<GameObject>& button, bool on);
  Routine DelaySpin();
  Routine DoPress();

  // Counts the results, so a doubled reward is paid for the result it was
  // offered on, once.
  int resultCount_ = 0;
  int doubledResult_ = -1;
};

// The badge over a wheel button: shown, whenever it is enabled, exactly
// while a free turn is due.
class SpinNoticeCheck : public Component {
 public:
  Ref<GameObject> noticeObj;

  void OnEnable() override;
  static bool FreeTurnDue();

  static void Reflect(TypeBuilder<SpinNoticeCheck>& t);
};

}  // namespace tov
