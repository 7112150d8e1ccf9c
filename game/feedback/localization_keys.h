/*
 * Declares the text keys as compile-time constants and gathers them into arrays that a check can
 * walk. One macro list is expanded twice, first into a constant per key inside a namespace per
 * group, then into kAll, so the two cannot drift apart. Keys outside that list stand in kOther as
 * plain strings, some without the leading "/", which makes no difference because lookups and
 * CheckVocabularies trim it. Keys built from a level number appear in neither array and have only
 * their prefix here.
 */
#pragma once
// The text keys of the game's vocabularies, one group per section:
// Loc::ID::Common::LevelText is "/Common/LevelText". Texts live in
// content/vocabularies/<code>.json.
#include <string_view>

namespace tov::Loc::ID {

// X is the macro to apply to each (group, name) row. The spelling of a row is the key itself, so
// renaming one changes the string looked up in the vocabularies, and a new row needs a text in
// each language or CheckVocabularies reports it missing. A name may recur in another group, as
// ComingSoonText does in Common and Message, but the same pair twice would not compile. Every row
// but the last ends in a backslash; a // comment inside the list would swallow the rows after it.
#define TOVARIN_LOC_KEYS(X)           \
  X(Common, AvailableNextUpdateText)  \
  X(Common, ClaimNowText)             \
  X(Common, ClaimText)                \
  X(Common, CloseText)                \
  X(Common, ComingSoonText)           \
  X(Common, CongratulationText)       \
  X(Common, CurrentLevel)             \
  X(Common, DoubleReward)             \
  X(Common, FreeSpinIn)               \
  X(Common, FreeText)                 \
  X(Common, GetMoreHint)              \
  X(Common, Important)                \
  X(Common, LevelText)                \
  X(Common, MessageText)              \
  X(Common, NewChallengeUnlocked)     \
  X(Common, NextFree)                 \
  X(Common, NextText)                 \
  X(Common, NoThank)                  \
  X(Common, NotNow)                   \
  X(Common, OkText)                   \
  X(Common, Page)                     \
  X(Common, PlayNormalModeText)       \
  X(Common, PlayNowText)              \
  X(Common, PlayText)                 \
  X(Common, PleaseWait)               \
  X(Common, RandomLevel)              \
  X(Common, RemoveAdText)             \
  X(Common, SkipLevelText)            \
  X(Common, SpinNow)                  \
  X(Common, StartText)                \
  X(Common, Tracking1)                \
  X(Common, Tracking2)                \
  X(Common, Unlimited)                \
  X(Common, UnlockEmojiMode)          \
  X(Common, WatchAds)                 \
  X(Common, YouReceived)              \
  X(Daily, DailyReward)               \
  X(Daily, Day)                       \
  X(Daily, GetReward)                 \
  X(Daily, Quote)                     \
  X(Daily, X2Reward)                  \
  X(FinishMode, KeepPlayingText)      \
  X(Hint, Get10Hint)                  \
  X(Hint, NeedSomeHelp)               \
  X(Hint, NoHintLeft)                 \
  X(Hint, ShowAHint)                  \
  X(Hint, Tips)                       \
  X(Home, ExtraHeroes)                \
  X(Home, Levels)                     \
  X(Home, NewLevelEveryWeek)          \
  X(Home, NewLevelWillBeUpdated)      \
  X(Home, Spin)                       \
  X(Home, TapToPlay)                  \
  X(Language, LangugeText)            \
  X(Message, ComingSoonText)          \
  X(Message, NoConnectText)           \
  X(Message, RemoveAdsSuccess)        \
  X(Message, RestoreSuccess)          \
  X(Message, ThankPurchase)           \
  X(Message, ThisFeatureText)         \
  X(Message, TurnOnWifiText)          \
  X(Pause, Home)                      \
  X(Pause, PauseTitle)                \
  X(Pause, Resume)                    \
  X(Pause, SelectLevel)               \
  X(Pause, Shop)                      \
  X(Rate, EnjoyGameText)              \
  X(Rate, EnjoyText)                  \
  X(Rate, RateText)                   \
  X(Rate, RateUsText)                 \
  X(Rate, ThankForReviewText)         \
  X(Result, HintPlus)                 \
  X(Result, NewLevelsAreUnlockedText) \
  X(Result, RemoveAdNowText)          \
  X(Result, ReplayText)               \
  X(Result, SkipText)                 \
  X(Result, X2CoinText)               \
  X(Result, YouWinText)               \
  X(Settings, DailyReward)            \
  X(Settings, Fanpage)                \
  X(Settings, FeedBack)               \
  X(Settings, LanguageText)           \
  X(Settings, MusicText)              \
  X(Settings, RateUs)                 \
  X(Settings, RestoreText)            \
  X(Settings, SettingsText)           \
  X(Settings, Share)                  \
  X(Settings, SoundText)              \
  X(Settings, VersionText)            \
  X(Settings, VibrationText)          \
  X(Shop, NotEnoughMoney)             \
  X(Shop, Store)                      \
  X(Shop, WatchAdsToEarn)             \
  X(Spin, FortuneWheel)               \
  X(Spin, FreeSpin)                   \
  X(Spin, OneFreeSpin)

// For (Common, LevelText) the # operator turns both arguments into literals, and the adjacent
// literals join into "/Common/LevelText", held by Common::LevelText. The namespace is opened anew
// for each row, so rows of one group need not stand together. The constants are inline, so every
// source file that includes this header shares one definition of each.
#define TOVARIN_LOC_KEY(group, name)                             \
  namespace group {                                              \
  inline constexpr std::string_view name = "/" #group "/" #name; \
  }
// The list uses whichever TOVARIN_LOC_KEY is defined at this point, which is why the macro is
// undefined and defined again before the second expansion. This expansion has to come first, since
// kAll refers to the constants it creates. The list macro is undefined after kAll, so any further
// expansion of it must be placed before that.
TOVARIN_LOC_KEYS(TOVARIN_LOC_KEY)
#undef TOVARIN_LOC_KEY

// Every key above, for checks over the vocabularies.
#define TOVARIN_LOC_KEY(group, name) group::name,
inline constexpr std::string_view kAll[] = {TOVARIN_LOC_KEYS(TOVARIN_LOC_KEY)};
#undef TOVARIN_LOC_KEY
#undef TOVARIN_LOC_KEYS

// Keys the game builds or looks up besides the groups above: the mode names
// ("Common/Mode" + 0..3), the daily gift buttons and the free hero, and the
// texts of the out-of-lives panel, the hint panels and the fail screen, the
// advertisement tag and the rank board's own row. The quiz-style maps'
// hints ("/Hint/Level" + level number) follow the levels.
inline constexpr std::string_view kOther[] = {"Common/Mode0",
                                              "Common/Mode1",
                                              "Common/Mode2",
                                              "Common/Mode3",
                                              "/Ads/Tag",
                                              "/Common/CrashNotice",
                                              "/Common/DayText",
                                              "/Common/FreeHeroText",
                                              "/Common/GetLifeText",
                                              "/Common/LifeForAdText",
                                              "/Common/LivesFullMessage",
                                              "/Common/LivesFullText",
                                              "/Common/NextLifeIn",
                                              "/Common/OutOfLivesText",
                                              "/Common/UnlimitedLivesText",
                                              "/Daily/NextGift",
                                              "/Hint/ChallengeTip",
                                              "/Hint/WatchForHint",
                                              "/Result/LevelFailedText",
                                              "/Result/RankYou",
                                              "/Result/RetryText",
                                              "/Settings/LowGraphicsText",
                                              "/Settings/OffText",
                                              "/Settings/OnText",
                                              "/Shop/Coins",
                                              "/Shop/Select",
                                              "/Shop/Selected",
                                              "/Shop/SkinCandy",
                                              "/Shop/SkinEmber",
                                              "/Shop/SkinFrost",
                                              "/Shop/SkinGolden",
                                              "/Shop/SkinJungle",
                                              "/Shop/SkinOcean",
                                              "/Shop/SkinRookie",
                                              "/Shop/SkinRoyal",
                                              "/Shop/SkinShadow",
                                              "/Shop/Skins"};
// Level 12 gives "/Hint/Level12". CheckVocabularies learns of such keys only from the English
// vocabulary: one that English has must be in every checked language, while one that English lacks
// is not asked for, and is reported as a stray key where another language has it.
inline constexpr std::string_view kLevelHintPrefix = "/Hint/Level";

}  // namespace tov::Loc::ID
