/*
 * Runs a prize wheel: it shuffles the rewards over the lanes, turns the wheel through four speed
 * phases, and pays out the reward under the pointer. A turn begins from the free button or after
 * an advertisement; both take the canSpin lock, which is released when the wheel stops. Coroutines
 * prepare the turn, then Update moves the wheel while isSpinning is set and otherwise runs the
 * countdown and the idle lights. Lane i and reward i always belong together, so one segment index
 * serves for the lights and the payout. A small badge component at the end uses the same test for
 * a due free turn.
 */
#include "game/screens/spin_panel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/app_clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/economy/coin_manager.h"
#include "game/economy/effect_manager.h"
#include "game/economy/pref_info.h"
#include "game/economy/reward_effect.h"
#include "game/economy/wheel_turn.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/feedback/vibration.h"
#include "game/foundation/my_debug.h"
#include "game/screens/back_button_controller.h"
#include "game/screens/home.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

constexpr float kTopSpeed = 13.0f;  // degrees per frame
// Added to the speed's own increase on each frame, so the speed climbs ever faster: 0, 0.03, 0.09,
// 0.18 and so on. It reaches kTopSpeed on the 30th frame.
constexpr float kSpeedUpStep = 0.03f;
// Speed in degrees per frame below which the slow-down curve gives way to the final creep.
constexpr float kCreepFrom = 0.9f;
// Least time in seconds between two roll sounds; at top speed the segments can change faster than
// that.
constexpr float kTickGap = 0.08f;
constexpr float kChaseSeconds = 0.5f;
constexpr int kFlyInIcons = 10;

// Silent when there is no SoundManager, so callers need no check.
void Play(SFX sound, float volume = 1.0f) {
  if (SoundManager* s = SoundManager::Instance.get()) s->PlaySFX(sound, volume, 0.0f);
}

// Used for the log line only. The return after the switch catches a value outside the listed ones.
const char* CurrencyName(Currency c) {
  switch (c) {
    case Currency::Gold:
      return "Gold";
    case Currency::Gem:
      return "Gem";
    case Currency::Hint:
      return "Hint";
    case Currency::Skin:
      return "Skin";
  }
  return "Gold";
}

// Without a MasterControl this is false, so callers go on to the advertisement path, which then
// finds no hub and stops.
bool UnlockAll() {
  MasterControl* hub = MasterControl::Instance.get();
  return hub && hub->adsState == AdsState::UnlockAll;
}

}  // namespace

// ------------------------------------------------------------------ lane

std::string SpinLane::RewardLabel(const RewardData& data) {
  // A skin's amount says which skin it is, not how many, so it must not be printed as a number.
  if (data.currency == Currency::Skin)
    return Localization::Get("/Common/FreeHeroText", "Free Hero");
  // These numbers pick icons inside the text and differ from the ones Reward passes to the fly-in,
  // where a gem is 1 and a hint is 2. Here 50 gems give "+50<sprite=3>".
  const int sprite = data.currency == Currency::Gem ? 3 : data.currency == Currency::Hint ? 1 : 0;
  std::string label = std::to_string(data.amount);
  label.insert(label.begin(), '+');
  return label + "<sprite=" + std::to_string(sprite) + ">";
}

// Switches the lane on again, since SetItem may have hidden it when there were fewer rewards, and
// clears its highlight.
void SpinLane::SetUp(const RewardData& data) {
  if (Text* t = rewardText.get()) t->SetText(RewardLabel(data));
  if (Image* icon = rewardIcon.get()) {
    icon->sprite = data.icon;
    icon->SetNativeSize();
  }
  gameObject()->SetActive(true);
  SetSelected(false);
}

void SpinLane::SetSelected(bool isSelected) {
  if (Image* img = panelImg.get()) img->sprite = isSelected ? selectPanelSprite : panelSprite;
}

void SpinLane::Reflect(TypeBuilder<SpinLane>& t) {
  t.Field("rewardText", &SpinLane::rewardText)
      .Field("rewardIcon", &SpinLane::rewardIcon)
      .Field("panelImg", &SpinLane::panelImg)
      .Field("panelSprite", &SpinLane::panelSprite)
      .Field("selectPanelSprite", &SpinLane::selectPanelSprite);
}

TOV_REGISTER_COMPONENT(SpinLane)

// ------------------------------------------------------------------ panel

void SpinPanel::OnDestroy() {
  // Clears the shared reference only if it still points here, so destroying an old panel does not
  // drop a newer one.
  if (Instance.get() == this) Instance.Reset();
}

void SpinPanel::ShowButton(const Ref<GameObject>& button, bool on) {
  if (GameObject* b = button.get()) b->SetActive(on);
}

// Prepares the panel for opening. Clearing isStart lets the idle lights run again, and all four
// buttons are hidden first so that just one, free or advertisement, is offered afterwards.
void SpinPanel::SetUp() {
  isStart = false;
  SetItem();
  for (const Ref<GameObject>* b : {&freeSpinBtn, &adSpinBtn, &x2RewardBtn, &noThankBtn})
    ShowButton(*b, false);
  if (Text* t = timeText.get()) t->SetText("");
  const DateTime now = AppClock::Now();
  if (WheelTurn::FreeTurnDue(WheelTurn::LastFreeTurn(now), now)) {
    isWaitingFreeSpin = false;
    ShowButton(freeSpinBtn, true);
  } else {
    isWaitingFreeSpin = true;
    ShowButton(adSpinBtn, true);
    timer = 0.0f;  // the countdown shows at once
  }
  Show();
}

void SpinPanel::SetItem() {
  // A draw without replacement: each step takes one of the rewards left.
  std::vector<RewardData> left = std::move(rewardDatas);
  // A vector that has been moved from is valid but its contents are unspecified, so it is cleared
  // before being refilled.
  rewardDatas.clear();
  Random& random = Random::Global();
  while (!left.empty()) {
    // The upper bound has to be exclusive, as the result is used directly as an index into left.
    const int i = random.Range(0, static_cast<int>(left.size()));
    rewardDatas.push_back(std::move(left[static_cast<size_t>(i)]));
    left.erase(left.begin() + i);
  }
  for (size_t i = rewardDatas.size(); i < lanes.size(); ++i)
    if (SpinLane* lane = lanes[i].get()) lane->gameObject()->SetActive(false);
  // A skin already owned turns into coins. The entry itself is overwritten, so it stays coins in
  // later shuffles. The check runs on each shuffle and so catches skins gained since the last one.
  for (RewardData& reward : rewardDatas)
    if (reward.currency == Currency::Skin && PrefInfo::IsUnlocked(reward.amount, 0))
      reward = RewardData{ownedSkinCoins, Currency::Gold, coinSprite};
  for (size_t i = 0; i < rewardDatas.size() && i < lanes.size(); ++i)
    if (SpinLane* lane = lanes[i].get()) lane->SetUp(rewardDatas[i]);
}

// Clearing canSpin first makes a second tap do nothing until OnSpinSucceed sets it again. adSpin
// stays false for this turn, which is what makes OnSpinSucceed store the time of the free turn.
void SpinPanel::Spin() {
  if (!canSpin) return;
  canSpin = false;
  ShowButton(freeSpinBtn, false);
  StartTurn();
  adSpin = false;
  if (Text* t = timeText.get()) t->SetText("");
  LogAnalyticsEvent("SpinPanel_FreeSpin");
}

void SpinPanel::AdSpin() {
  // Takes the panel as a parameter instead of capturing this, because the copy inside the
  // advertisement callback may run after the panel is gone.
  const auto begin = [](SpinPanel& panel) {
    panel.canSpin = false;
    panel.adSpin = true;
    panel.ShowButton(panel.adSpinBtn, false);
    panel.StartTurn();
    if (Text* t = panel.timeText.get()) t->SetText("");
  };
  if (UnlockAll()) {
    if (canSpin) begin(*this);
    return;
  }
  MasterControl* hub = MasterControl::Instance.get();
  if (!hub) return;
  Ref<SpinPanel> self(this);
  hub->ShowRewardedAd([self, begin](bool rewarded) {
    SpinPanel* panel = self.get();
    // Checked again when the advertisement ends: the panel may have been destroyed, the reward
    // refused, or another turn started in the meantime.
    if (!panel || !rewarded || !panel->canSpin) return;
    begin(*panel);
    LogAnalyticsEvent("SpinPanel_AdSpin");
  });
}

void SpinPanel::X2Reward() {
  // The offer belongs to the result it was made on and pays once.
  const int result = resultCount_;
  // Pays only if this result has not been doubled yet and no later turn has ended. If two
  // advertisements were started for result 4, the first callback sets doubledResult_ to 4 and the
  // second returns false.
  const auto pay = [result](SpinPanel& panel) {
    if (panel.doubledResult_ == result || panel.resultCount_ != result) return false;
    panel.doubledResult_ = result;
    panel.ChooseNo();
    // OnSpinSucceed has already paid currentResult once, so paying it again makes the total
    // double.
    panel.Reward();
    return true;
  };
  if (UnlockAll()) {
    pay(*this);
    return;
  }
  MasterControl* hub = MasterControl::Instance.get();
  if (!hub) return;
  Ref<SpinPanel> self(this);
  hub->ShowRewardedAd([self, pay](bool rewarded) {
    SpinPanel* panel = self.get();
    if (panel && rewarded && pay(*panel)) LogAnalyticsEvent("SpinPanel_DoubleReward");
  });
}

// Ends the doubling offer and makes the next turn available. It serves both the refusal button and
// a doubled payout.
void SpinPanel::ChooseNo() {
  ShowButton(x2RewardBtn, false);
  ShowButton(noThankBtn, false);
  ShowButton(adSpinBtn, true);
}

// Credits currentResult once per call. The flying icons are only decoration: without the effect or
// the wheel they are skipped and the amount is still added. Without a CoinManager the amount goes
// straight to PrefInfo.
void SpinPanel::Reward() {
  CoinManager* wallet = CoinManager::Instance.get();
  RewardEffect* flyIn = RewardEffect::Instance.get();
  Transform* from = wheelTransform.get();
  const auto fly = [&](int icons, int target, int sprite) {
    if (flyIn && from) flyIn->SetUp(icons, from, true, target, 0.0f, sprite, false);
  };
  const int amount = currentResult.amount;
  switch (currentResult.currency) {
    case Currency::Gold:
      fly(kFlyInIcons, coinTarget, 0);
      if (wallet)
        wallet->AddCoin(amount);
      else
        PrefInfo::AddCoin(amount);
      break;
    case Currency::Gem:
      // One icon per gem, while coins and hints send a fixed ten whatever the amount.
      fly(amount, gemTarget, 1);
      if (wallet)
        wallet->AddGem(amount);
      else
        PrefInfo::AddGem(amount);
      break;
    case Currency::Hint:
      fly(kFlyInIcons, hintTarget, 2);
      if (wallet)
        wallet->AddHint(amount);
      else
        PrefInfo::SetHint(PrefInfo::TotalHint() + amount);
      break;
    case Currency::Skin:
      MyDebug::Log("Show panel skin");
      break;
  }
}

void SpinPanel::ToShop() {
  Play(SFX::clickSFX);
  // Close would refuse during a turn, so this check keeps the coin shop from opening over a wheel
  // that is still turning.
  if (!canSpin) return;
  Close();
  if (openCoinShop) openCoinShop();
}

void SpinPanel::Close() {
  if (!canSpin) return;  // a turn is under way
  Panel::Close();
  if (Home* home = Home::Instance.get()) {
    home->Show(false);
    home->SetUp();
  }
}

// A back press during a turn does not close the panel; the panel registers itself with the
// controller instead.
void SpinPanel::OnBack() {
  if (canSpin) {
    Close();
    return;
  }
  if (BackButtonController* back = BackButtonController::Instance.get())
    back->Register(this, false);
}

// ------------------------------------------------------------------ turning

void SpinPanel::StartTurn() {
  // Both routines run side by side: one prepares and releases the wheel, the other dips the
  // pointer.
  StartCoroutine(DelaySpin(), "DelaySpin");
  StartCoroutine(DoPress(), "DoPress");
}

Routine SpinPanel::DelaySpin() {
  isWaitingFreeSpin = false;
  if (Text* t = timeText.get()) t->SetText("");
  Play(startSFX);
  for (const Ref<SpinLane>& lane : lanes)
    if (SpinLane* l = lane.get()) l->SetSelected(false);
  // Shuffles before the wheel moves. It must not happen again until the turn is over, or the index
  // found at the stop would name another reward.
  SetItem();
  co_await Wait(0.35f);
  // From here Update calls Turning. The resets below follow without a wait between them, so
  // Turning never sees values left over from the last turn.
  isSpinning = true;
  Play(startSFX2);
  // This combination selects the speed-up phase; Turning flips the flags one by one from there.
  check = false;
  check2 = true;
  check3 = false;
  Random& random = Random::Global();
  // The steady phase lasts 1 to 3 seconds, and rate varies how quickly the slow-down runs, so
  // turns differ in length.
  check2Timer = random.Range(1.0f, 3.0f);
  rate = random.Range(0.85f, 1.1f);
  velocity = glm::vec3(0.0f);
  startVel = 0.0f;
  x = 1.1f;
  co_await Wait(0.2f);
  Play(musicSFX);
}

Routine SpinPanel::DoPress() {
  // Stops the idle lights until SetUp clears it. Update still calls IdleDisplay during the 0.35
  // second wait, when isSpinning is not yet set.
  isStart = true;
  Transform* pointer = arrow.get();
  if (!pointer) co_return;
  // The pointer may be destroyed between two frames, so it is looked up through this reference
  // after each wait.
  TransformRef keep(pointer);
  const glm::vec3 s = pointer->localScale();
  glm::vec3 d(0.0f);
  for (float a = 0.0f; a < std::numbers::pi_v<float>; a += std::numbers::pi_v<float> / 10.0f) {
    if (Transform* p = keep.get()) p->SetLocalScale(s - d);
    // Follows half a sine wave over about ten frames: the pointer shrinks by up to 1/15 and grows
    // back. Each offset is applied on the next frame.
    d = glm::vec3(std::sin(a) / 15.0f, std::sin(a) / 15.0f, 0.0f);
    co_await NextFrame();
  }
  if (Transform* p = keep.get()) p->SetLocalScale(glm::vec3(1.0f));
}

void SpinPanel::Update() {
  const float dt = Time::deltaTime();
  if (isSpinning)
    Turning(dt);
  else
    IdleDisplay(dt);
}

void SpinPanel::TurnBy(float speed) {
  Transform* wheel = wheelTransform.get();
  if (!wheel) return;
  // The angle is kept in [0, 360) so the float never loses its degrees.
  const float z = WheelTurn::Normalize(WheelAngle() - speed);
  wheel->SetLocalRotation(glm::angleAxis(glm::radians(z), glm::vec3(0.0f, 0.0f, 1.0f)));
}

// For a turn about z, q.z is the sine and q.w the cosine of half the angle, hence the doubling. At
// 90 degrees both are 0.707, atan2 gives 45, doubled 90. A quaternion and its negative differ by
// 360 here, which Normalize removes.
float SpinPanel::WheelAngle() const {
  const Transform* wheel = wheelTransform.get();
  if (!wheel) return 0.0f;
  const glm::quat q = wheel->localRotation();
  return WheelTurn::Normalize(glm::degrees(2.0f * std::atan2(q.z, q.w)));
}

int SpinPanel::SegmentUnderPointer() const {
  return WheelTurn::SegmentUnderPointer(WheelAngle(), static_cast<int>(rewardDatas.size()));
}

void SpinPanel::Turning(float dt) {
  // A reference into velocity, so the speed carries over to the next frame.
  float& speed = velocity.z;
  bool ended = false;
  if (!check3) {  // speed-up
    speed = std::min(kTopSpeed, speed + startVel);
    startVel += kSpeedUpStep;
    TurnBy(speed);
    if (speed >= kTopSpeed) {
      speed = kTopSpeed;
      check3 = true;
      check2 = false;
    }
  } else if (!check2) {  // steady
    speed = kTopSpeed;
    if (check2Timer > 0.0f) {
      check2Timer -= dt;
    } else {
      check = false;
      check2 = true;
    }
    TurnBy(speed);
  } else if (!check) {  // slow-down: 3 / (x - 1), 30 at x = 1.1
    // Falls below kCreepFrom once x passes about 4.33. From 1.1 that is 3.23 to cover, about 2.9
    // seconds at rate 1.1 and 3.8 seconds at 0.85.
    speed = (2.0f * x + 1.0f) / (x - 1.0f) - 2.0f;
    TurnBy(speed);
    x += dt * rate;
    if (speed < kCreepFrom) check = true;
  } else {  // final creep
    // Loses one degree per frame for each second that passes, so starting under 0.9 the wheel
    // stops in less than a second.
    speed -= dt;
    if (speed < 0.0f) {
      speed = 0.0f;
      isSpinning = false;
      ended = true;
    }
    TurnBy(speed);
  }
  CheckSegment(dt);
  // Runs after CheckSegment, so lastBlock already holds the segment on which the wheel came to
  // rest.
  if (ended) OnSpinSucceed();
}

// Acts only when the pointer enters another segment. The sound also waits for its timer, while the
// vibration and the light follow every change seen.
void SpinPanel::CheckSegment(float dt) {
  const int segment = SegmentUnderPointer();
  playSFXTimer -= dt;
  if (segment == lastBlock) return;
  if (playSFXTimer <= 0.0f) {
    playSFXTimer = kTickGap;
    Play(rollSFX, 0.4f);
  }
  Vibration::Vibrate(10);
  lastBlock = segment;
  LightOnly(segment);
}

// An index that matches no lane, such as -1, turns all the lights off.
void SpinPanel::LightOnly(int index) {
  for (size_t i = 0; i < lanes.size(); ++i)
    if (SpinLane* lane = lanes[i].get()) lane->SetSelected(static_cast<int>(i) == index);
}

void SpinPanel::OnSpinSucceed() {
  // Released before the range check, so a stop on an invalid segment does not leave the panel
  // locked.
  canSpin = true;
  const int count = static_cast<int>(rewardDatas.size());
  Log::Info("BLOCK: " + std::to_string(lastBlock) + " :" + std::to_string(count));
  // Also catches an empty reward list, where any index is out of range. Nothing is paid and the
  // advertisement turn is offered.
  if (lastBlock < 0 || lastBlock >= count) {
    Log::Warning("wheel: stopped on segment " + std::to_string(lastBlock) + " of " +
                 std::to_string(count) + "; nothing to give");
    ShowButton(adSpinBtn, true);
    return;
  }
  currentBlock = lastBlock;
  // A copy, so doubling still pays this reward after rewardDatas has been shuffled again.
  currentResult = rewardDatas[static_cast<size_t>(lastBlock)];
  ++resultCount_;
  Play(winSFX2);
  Play(winSFX);
  // Only a free turn restarts the wait for the next one; advertisement turns leave the stored time
  // alone.
  if (!adSpin) PrefInfo::SetLastSpinTime(AppClock::Now());
  isWaitingFreeSpin = true;
  timer = 0.0f;
  if (EffectManager* effects = EffectManager::Instance.get()) effects->PlayFireWork2();
  Log::Info("REWARD: " + std::to_string(currentResult.amount) + " " +
            CurrencyName(currentResult.currency));
  // A skin cannot be doubled, so the next turn is offered at once instead of the doubling choice.
  if (currentResult.currency == Currency::Skin) {
    ShowButton(adSpinBtn, true);
  } else {
    ShowButton(x2RewardBtn, true);
    ShowButton(noThankBtn, true);
  }
  if (Text* t = timeText.get()) t->SetText("");
  Reward();
  adSpin = false;
}

void SpinPanel::IdleDisplay(float dt) {
  GameObject* noThanks = noThankBtn.get();
  // The countdown holds back while the doubling offer is open and resumes once ChooseNo hides the
  // refusal button.
  if (isWaitingFreeSpin && !(noThanks && noThanks->activeSelf())) {
    timer -= dt;
    if (timer <= 0.0f) {
      // Rewrites the text once a second instead of on each frame.
      timer = 1.0f;
      const DateTime now = AppClock::Now();
      if (Text* t = timeText.get())
        t->SetText(
            WheelTurn::FreeTurnCountdown(WheelTurn::LastFreeTurn(now), now,
                                         Localization::Get("/Common/FreeSpinIn", "Free Spin in")));
    }
  }
  if (isStart) return;
  if (waitTimer > 0.0f) {
    waitTimer -= dt;
    return;
  }
  // Without this return the remainder below would divide by zero.
  if (lanes.empty()) return;
  // Brings the index back into range in case the number of lanes has shrunk since the last step.
  highLightIndex %= static_cast<int>(lanes.size());
  LightOnly(highLightIndex);
  highLightIndex = (highLightIndex + 1) % static_cast<int>(lanes.size());
  waitTimer = kChaseSeconds;
}

// Buttons and stored panels refer to these members by the quoted names, so renaming one means
// changing whatever uses it.
void SpinPanel::Reflect(TypeBuilder<SpinPanel>& t) {
  t.Base<Panel>()
      .Field("lanes", &SpinPanel::lanes)
      .Field("freeSpinBtn", &SpinPanel::freeSpinBtn)
      .Field("adSpinBtn", &SpinPanel::adSpinBtn)
      .Field("x2RewardBtn", &SpinPanel::x2RewardBtn)
      .Field("noThankBtn", &SpinPanel::noThankBtn)
      .Field("wheelTransform", &SpinPanel::wheelTransform)
      .Field("arrow", &SpinPanel::arrow)
      .Field("rollSFX", &SpinPanel::rollSFX)
      .Field("winSFX", &SpinPanel::winSFX)
      .Field("startSFX", &SpinPanel::startSFX)
      .Field("winSFX2", &SpinPanel::winSFX2)
      .Field("startSFX2", &SpinPanel::startSFX2)
      .Field("musicSFX", &SpinPanel::musicSFX)
      .Field("timeText", &SpinPanel::timeText)
      .Field("coinSprite", &SpinPanel::coinSprite)
      .Method("SetUp", &SpinPanel::SetUp)
      .Method("Spin", &SpinPanel::Spin)
      .Method("AdSpin", &SpinPanel::AdSpin)
      .Method("X2Reward", &SpinPanel::X2Reward)
      .Method("ChooseNo", &SpinPanel::ChooseNo)
      .Method("ToShop", &SpinPanel::ToShop)
      .Method("Close", &SpinPanel::Close);
}

TOV_REGISTER_COMPONENT(SpinPanel)

// ------------------------------------------------------------------ badge

bool SpinNoticeCheck::FreeTurnDue() {
  const DateTime now = AppClock::Now();
  return WheelTurn::FreeTurnDue(WheelTurn::LastFreeTurn(now), now);
}

// The badge is decided only when the object is enabled; a turn that falls due while it stays
// enabled shows at the next enabling.
void SpinNoticeCheck::OnEnable() {
  if (GameObject* notice = noticeObj.get()) notice->SetActive(FreeTurnDue());
}

void SpinNoticeCheck::Reflect(TypeBuilder<SpinNoticeCheck>& t) {
  t.Field("noticeObj", &SpinNoticeCheck::noticeObj);
}

TOV_REGISTER_COMPONENT(SpinNoticeCheck)

}  // namespace tov
