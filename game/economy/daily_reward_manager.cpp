/*
 * Drives the daily gift screen from the stored cycle: Setup turns the stored day into button
 * states, ticks and the gift notice, and runs again when the date changes. A claim credits the
 * gift and advances the cycle in one store batch, and only then opens the offer of a doubled gift.
 * The stored index has moved on by that point, so currentDay keeps the gift the offer refers to.
 * Claim and doubled gift both pay through OnRewardClaim, which credits first and then sends icons
 * to the panel's counter.
 */
#include "game/economy/daily_reward_manager.h"

#include "engine/core/app_clock.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/image.h"
#include "game/economy/coin_manager.h"
#include "game/economy/pref_info.h"
#include "game/economy/reward_effect.h"
#include "game/feedback/sound_manager.h"
#include "game/screens/ui_daily_btn_group.h"
#include "game/screens/ui_daily_gift_panel.h"
#include "game/services/fire_base_manager.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

constexpr int kFlyIcons = 10;

// Without a live CoinManager, gems and hints go straight to PrefInfo, so the gift still counts.
// UpdateHint is passed the new total, not the difference: 3 hints and a gift of 2 pass 5.
void Credit(const RewardData& gift, int amount) {
  switch (gift.currency) {
    case Currency::Gold:
      CoinManager::PayCoin(amount);
      break;
    case Currency::Gem:
      if (CoinManager* wallet = CoinManager::Instance.get())
        wallet->AddGem(amount);
      else
        PrefInfo::AddGem(amount);
      break;
    case Currency::Hint:
      if (CoinManager* wallet = CoinManager::Instance.get())
        wallet->UpdateHint(wallet->GetHint() + amount);
      else
        PrefInfo::SetHint(PrefInfo::TotalHint() + amount);
      break;
    case Currency::Skin:
      break;  // the catalogue holds no skins (its checker refuses them)
  }
}

// The numbers index the fly-in's sprites, which BuildEconomy lists as coin, gem, hint; the two
// orders must change together.
int SpriteOf(Currency currency) {
  switch (currency) {
    case Currency::Gem:
      return 1;
    case Currency::Hint:
      return 2;
    default:
      return 0;
  }
}

}  // namespace

void DailyRewardManager::Awake() {
  // The first instance stays; a later one destroys its own object. Start and Update compare
  // against Instance as well, so a duplicate never runs Setup from them.
  if (Instance && Instance.get() != this) {
    gameObject()->world().Destroy(gameObject());
    return;
  }
  Instance.Reset(this);
}

void DailyRewardManager::Start() {
  if (Instance.get() != this) return;
  Setup();
}

void DailyRewardManager::Update() {
  // Setup stores the date it ran for, so this fires once per date change, also when the clock is
  // moved back.
  if (Instance.get() == this && AppClock::Now().Date() != setupDate_) Setup();
}

void DailyRewardManager::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void DailyRewardManager::InitUI() {
  const size_t n = std::min(groupRewardList.size(), dailyGiftsList.size());
  for (size_t i = 0; i < n; ++i)
    if (UIDailyBtnGroup* view = groupRewardList[i].get())
      view->Setup(static_cast<int>(i), dailyGiftsList[i]);
}

bool DailyRewardManager::CanClaim() const {
  const Button* claim = clampBtn.get();
  return claim && claim->interactable;
}

void DailyRewardManager::SetClaimButton(bool claimable) {
  Button* claim = clampBtn.get();
  if (!claim) return;
  claim->interactable = claimable;
  if (auto* face = dynamic_cast<Image*>(claim->targetGraphic.get()))
    face->SetSprite(claimable ? normalSprite : claimedSprite);
}

void DailyRewardManager::ShowDoubleButton(bool show) {
  if (Button* x2 = x2RewardBtn.get()) x2->gameObject()->SetActive(show);
}

void DailyRewardManager::Setup() {
  const DateTime now = AppClock::Now();
  setupDate_ = now.Date();
  RecordDailyGiftVisit(now);
  const DailyGiftDay day = ReadDailyGiftDay(now);
  timeSpan = day.claimDay ? static_cast<int>(CalendarDaysBetween(*day.claimDay, now)) : 0;
  const int views = static_cast<int>(groupRewardList.size());
  const auto view = [&](int j) { return groupRewardList[static_cast<size_t>(j)].get(); };
  if (day.claimable && !dailyGiftsList.empty()) {
    SetClaimButton(true);
    ShowDoubleButton(false);
    for (int j = 0; j < views; ++j) {
      UIDailyBtnGroup* v = view(j);
      if (!v) continue;
      if (j == day.index)
        v->ActiveNoClaim(true);
      else if (j < day.index)
        v->DeactiveClaim();
      else
        v->DeactiveNoClaimed();
    }
    ShowNoti(true);
    return;
  }
  // Today's gift is taken (or there is nothing to give): every view up to
  // the last claim is ticked, the rest wait.
  ShowNoti(false);
  SetClaimButton(false);
  ShowDoubleButton(doubleOffered_ && !dailyGiftsList.empty());
  // After the third claim the index is 3, so views 0 to 2 are ticked; after the seventh it wraps
  // to 0 and ClaimedViews gives 7, which keeps the finished week ticked until the next day.
  const int claimed = day.ClaimedViews();
  for (int j = 0; j < views; ++j)
    if (UIDailyBtnGroup* v = view(j)) j < claimed ? v->DeactiveClaim() : v->DeactiveNoClaimed();
  if (UIDailyGiftPanel* panel = UIDailyGiftPanel::Instance.get())
    if (panel->gameObject()->activeInHierarchy()) panel->StartTimer();
}

void DailyRewardManager::OnClickClaimBtn() {
  PlayClickSound();
  // One reading of the clock serves both the check and the record, so a claim made across midnight
  // is stored under the day it was checked for.
  const DateTime now = AppClock::Now();
  const DailyGiftDay day = ReadDailyGiftDay(now);
  // A second tap, or a tap on a day whose gift is already taken, gives nothing.
  if (!day.claimable || !CanClaim() || static_cast<size_t>(day.index) >= dailyGiftsList.size()) {
    Setup();
    return;
  }
  ShowDoubleButton(true);
  SetClaimButton(false);
  ShowNoti(false);
  // Taken before RecordDailyGiftClaim advances the stored index; GrantDouble later pays this gift,
  // not the next one.
  currentDay = day.index;
  if (static_cast<size_t>(currentDay) < groupRewardList.size())
    if (UIDailyBtnGroup* v = groupRewardList[static_cast<size_t>(currentDay)].get())
      v->DeactiveClaim();
  {
    // The gift and the cycle's step reach the store together.
    StoreBatch batch(PlayerPrefs::Store());
    OnRewardClaim(currentDay, false);
    RecordDailyGiftClaim(now);
  }
  doubleOffered_ = true;
  PlayClickSound();
}

void DailyRewardManager::OnRewardClaim(int day, bool x2) {
  if (UIDailyGiftPanel* panel = UIDailyGiftPanel::Instance.get()) panel->StartTimer();
  if (day < 0 || static_cast<size_t>(day) >= dailyGiftsList.size()) return;
  const RewardData& gift = dailyGiftsList[static_cast<size_t>(day)];
  if (gift.currency == Currency::Skin) return;
  // The doubled gift comes on top of the claim: a gift of 50 pays 50 at the claim and 100 more for
  // the offer.
  Credit(gift, gift.amount * (x2 ? 2 : 1));
  if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySFX(SFX::endSpin, 1.0f, 0.0f);
  RewardEffect* fly = RewardEffect::Instance.get();
  Button* claim = clampBtn.get();
  // The flight starts at the claim button, so it needs that button visible; the amount is already
  // credited by then.
  if (fly && claim && claim->gameObject()->activeInHierarchy())
    fly->SetUp(kFlyIcons, claim->transform(), true, FlyTarget(gift.currency), 0.0f,
               SpriteOf(gift.currency), false);
}

// Reuses the counter's index if it is already a target, otherwise appends it, so indices handed
// out earlier stay valid. Without a fly-in or a counter the result is 0.
int DailyRewardManager::FlyTarget(Currency currency) const {
  RewardEffect* fly = RewardEffect::Instance.get();
  UIDailyGiftPanel* panel = UIDailyGiftPanel::Instance.get();
  Transform* target = panel ? panel->TargetOf(currency) : nullptr;
  if (!fly || !target) return 0;
  for (size_t i = 0; i < fly->targets.size(); ++i)
    if (fly->targets[i].get() == target) return static_cast<int>(i);
  fly->targets.emplace_back(target);
  return static_cast<int>(fly->targets.size() - 1);
}

void DailyRewardManager::OnClickX2RewardBtn() {
  PlayClickSound();
  if (!doubleOffered_) return;
  MasterControl* hub = MasterControl::Instance.get();
  if (hub && hub->adsState == AdsState::UnlockAll) {
    GrantDouble();
    return;
  }
  if (!hub) return;
  // The answer may arrive after this component is gone; the Ref lets the callback notice that,
  // where a captured this would dangle.
  Ref<DailyRewardManager> self(this);
  hub->ShowRewardedAd([self](bool rewarded) {
    if (DailyRewardManager* gifts = self.get(); gifts && rewarded) gifts->GrantDouble();
  });
}

void DailyRewardManager::GrantDouble() {
  // One doubled gift per claim, however many answers arrive.
  if (!doubleOffered_) return;
  doubleOffered_ = false;
  ShowDoubleButton(false);
  SetClaimButton(false);
  ShowNoti(false);
  OnRewardClaim(currentDay, true);
  LogAnalyticsEvent("ADS_REWARD_DAILY");
}

void DailyRewardManager::ShowNoti(bool isShow) {
  Log::Info(std::string("Show noti ") + (isShow ? "True" : "False"), "daily");
  if (GameObject* o = notiClaimReward.get()) o->SetActive(isShow);
  if (GameObject* o = haveGift.get()) o->SetActive(isShow);
  if (GameObject* o = noGift.get()) o->SetActive(!isShow);
}

// dailyGiftsList is not registered here, so it has to be filled in code before Setup, which treats
// an empty list as nothing to give.
void DailyRewardManager::Reflect(TypeBuilder<DailyRewardManager>& t) {
  t.Field("groupRewardList", &DailyRewardManager::groupRewardList)
      .Field("clampBtn", &DailyRewardManager::clampBtn)
      .Field("x2RewardBtn", &DailyRewardManager::x2RewardBtn)
      .Field("claimText", &DailyRewardManager::claimText)
      .Field("normalSprite", &DailyRewardManager::normalSprite)
      .Field("claimedSprite", &DailyRewardManager::claimedSprite)
      .Field("notiClaimReward", &DailyRewardManager::notiClaimReward)
      .Field("noGift", &DailyRewardManager::noGift)
      .Field("haveGift", &DailyRewardManager::haveGift)
      .Method("OnClickClaimBtn", &DailyRewardManager::OnClickClaimBtn)
      .Method("OnClickX2RewardBtn", &DailyRewardManager::OnClickX2RewardBtn);
}

TOV_REGISTER_COMPONENT(DailyRewardManager)

}  // namespace tov
