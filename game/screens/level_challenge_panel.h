#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/game_mode.h"
#include "game/screens/panel.h"

namespace tov {

// One level of an extra family on the challenge level grid: its number, and
// one of three looks: locked, played (complete) or the next to play.
class LevelButton : public Component {
 public:
  int level = 1;
  Ref<Text> levelText;
  Ref<Image> panelImg;
  std::string lockedSprite = "button_grey";
  std::string unlockedSprite = "button_blue";
  std::string currentSprite = "button_green";
  bool isLocked = true;
  bool isSelected = false;
  Ref<GameObject> lockStage;
  Ref<GameObject> completeStage;
  Ref<GameObject> questionStage;

  void SetUp(int buttonLevel, bool locked, bool selected);
  // A locked level says the family needs more main levels; an open one is
  // started by the panel.
  void Select();

  static void Reflect(TypeBuilder<LevelButton>& t) {
    t.Field("level", &LevelButton::level)
        .Field("levelText", &LevelButton::levelText)
        .Field("panelImg", &LevelButton::panelImg)
        .Field("lockStage", &LevelButton::lockStage)
        .Field("completeStage", &LevelButton::completeStage)
        .Field("questionStage", &LevelButton::questionStage)
        .Method("Select", &LevelButton::Select);
  }
};

// The paged level grid of one extra family. A level is open up to the
// family's stored level, as far as the main family's progress has opened
// the family (everything under UnlockAll); the page shown first holds the
// family's next level.
class LevelChallengePanel : public Panel {
 public:
  static inline Ref<LevelChallengePanel> Instance;

  std::vector<Ref<LevelButton>> buttons;
  Ref<Text> nextText, previousText, modeNameText, lockText, normalLevelText;
  Ref<GameObject> unlockObj, lockObj, nextBtn, prevBtn;
  std::array<std::string, 4> modeSprites{"star", "medal_bronze", "medal_silver", "medal_gold"};
  std::array<std::string, 4> panelSprites{"button_blue", "button_orange", "button_blue",
                                          "button_green"};
  std::array<std::string, 4> modeDisableSprites{"lock", "lock", "lock", "lock"};
  Ref<Image> modePreviewImg;
  Ref<Image> modeNamePanel;
  int levelPerPage = 16;
  int current = 0;  // page index
  GameMode currentMode = GameMode::Mode1;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;

  void SetUp(GameMode mode);
  void Next();
  void Previous();
  void OnSelected(LevelButton* button);
  // Back to the main family's stored level.
  void PlayNormalLevel();
  void OnClickQuitBtn();

  // The highest open level of the family (the stored one, capped by what
  // the main family has opened), or every level under UnlockAll.
  int OpenLevel() const;
  int PageCount() const;

  static void Reflect(TypeBuilder<LevelChallengePanel>& t) {
    t.Base<Panel>()
        .Field("levelPerPage", &LevelChallengePanel::levelPerPage)
        .Method("Next", &LevelChallengePanel::Next)
        .Method("Previous", &LevelChallengePanel::Previous)
        .Method("PlayNormalLevel", &LevelChallengePanel::PlayNormalLevel)
        .Method("OnClickQuitBtn", &LevelChallengePanel::OnClickQuitBtn);
  }

 private:
  int TotalLevels() const;
  void ShowPage();
  // Starts a level through the app controller and closes the grid.
  void Play(int level, GameMode mode);
};

}  // namespace tov
