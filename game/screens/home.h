#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/date_time.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/text.h"
#include "game/foundation/game_mode.h"

namespace tov {

// The home screen: the overlay between levels, with the next level already
// built behind it. A tap anywhere outside its buttons hides it, shows the
// HUD and starts the crowd. It shows the level caption, a rewarded offer of
// extra heroes for the start, the countdown to local midnight, a notice on
// the fortune wheel button while a free turn is due, the remove-ads button
// while advertisements are on, and the buttons to the daily gifts, the
// level select, the settings and the fortune wheel.
//
// Unlike the panels it is a plain component with its own show and hide; the
// menu controller calls PostInit() at creation and SetUp() + Show(false)
// for every return home.
class Home : public Component {
 public:
  static inline Ref<Home> Instance;

  // The extra-hero counts the offer draws from at every set-up.
  static constexpr int kPlayerChoices = 11;

  Ref<Text> levelText;
  Ref<Text> updateText;  // the new-levels note, when the stored flag asks for it
  Ref<Text> homeCountdownText;
  Ref<GameObject> noAdsBtn;
  int level = 1;  // the level the screen starts: the stored unlocked level of Mode0
  Ref<Animator> fakeLoading;
  Ref<GameObject> notiSpin;
  DateTime nextDay;                 // the local midnight the countdown runs to
  DateTime::Duration countdown{0};  // what is left of it
  Ref<Text> textNum;                // "x" and the offered count
  bool isStarted = false;           // a start from this screen is under way
  std::vector<int> playerList{2, 3, 5, 5, 5, 5, 10, 10, 10, 10, 10};
  bool isQuitActive = false;
  Ref<GameObject> Btn_AddPlayer;
  int currentPlayer = 11;  // the crowd size on offer; drawn at every set-up
  Ref<HorizontalLayoutGroup> group;

  // The screens the buttons lead to, set by the scene that has them. A
  // button whose screen is not there yet says so in the message box and
  // leaves the home screen up.
  std::function<void()> openDailyGift;
  std::function<void()> openSelectLevel;  // the level select for Mode0
  std::function<void()> openSetting;
  std::function<void()> openShop;  // the skin shop
  std::function<void()> openSpin;
  std::function<void()> openHeartPanel;  // the out-of-lives panel

  void PostInit();
  void OnDestroy() override;
  void Update() override;

  void SetUp();
  void Show(bool isInit);
  void LetPlay();
  void PlayNow();
  void PlayChallenge(int challenge);
  void AddPlayer();
  void Hide();
  void Active();
  void Deactive();
  void OnClickDailyRewardBtn();
  void OnClickSelectLevel();
  void OnClickSetting();
  // The remove-ads button: the store's purchase of the ad removal.
  void OnClickRemoveAds();
  // Shows the remove-ads button exactly while advertisements are on.
  void CheckAd();
  void OnClickSpin();
  void OnClickMode();
  void ShowComingSoonIQ();
  void OnClickShopCoin() {}
  void OnClickShop();
  void ShowMax();
  void ClearALl();
  void SetTimerHome();
  void OnLanguageChanged();

  // The caption of the main family's level: the localized "/Common/LevelText",
  // a space and min(unlockedLevel, the family's total).
  static std::string LevelCaption(int unlockedLevel, int totalLevels);
  // The offer's label: "x" and the count ("x5").
  static std::string OfferLabel(int count);
  // Hours (all of them), minutes and seconds, each with at least two digits:
  // "00:00:30". Nullopt when any part is negative (the moment has passed).
  static std::optional<std::string> CountdownText(DateTime::Duration left);
  // True when the legacy wheel's stored day of its last turn ("LastSpin") is
  // at least one day before today's date; a missing or unreadable entry
  // counts as the earliest date, so the notice shows.
  static bool IsSpinDue(const DateTime& now);

  Routine CountdownRoutine();

  static void Reflect(TypeBuilder<Home>& t);

 private:
  int TotalLevels() const;
  int StoredLevel() const;
  // Starts a level of a family the way every menu does: an end-of-content
  // message past the family's last level, else the level prepared behind
  // the loading overlay and the home screen's "hide" animation.
  void StartFromMenu(int startLevel, GameMode mode);
  bool HasLives() const;
  void OpenOrComingSoon(const std::function<void()>& open);
  void SetCaption();
  void ApplyFonts();

  void GrantExtraHeroes(int opening);

  int languageListener_ = 0;
  // Counts the showings; an offer's reward belongs to the showing it was
  // asked in and is granted at most once there.
  int opening_ = 0;
  int offerTaken_ = -1;
  // The countdown hid its text at midnight; the next set-up shows it again.
  bool countdownEnded_ = false;
};

}  // namespace tov
