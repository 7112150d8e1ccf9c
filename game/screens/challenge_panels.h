#pragma once
#include <array>
#include <string>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/feedback/sfx.h"
#include "game/foundation/game_mode.h"
#include "game/screens/panel.h"

namespace tov {

// Announces a newly opened extra family over the win screen: its medal and
// background, the hints in the wallet and the family's next level, with a
// sound and fireworks. The player picks the family or carries on with the
// main levels; the back key does nothing, so one of them is chosen.
class NewChallengePanel : public Panel {
 public:
  static inline Ref<NewChallengePanel> Instance;

  GameMode currentMode = GameMode::Mode1;
  Ref<Text> totalHintText, modeText, lvText;
  Ref<Image> previewImg, backgroundPreview;
  std::array<std::string, 4> previewSprites{"star", "medal_bronze", "medal_silver", "medal_gold"};
  std::array<std::string, 4> backgroundSprite{"button_blue", "button_orange", "button_blue",
                                              "button_green"};
  SFX clip = SFX::clap;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void OnBack() override {}

  void SetUp(GameMode mode);
  void PlayNow();
  // Pays the win screen's coins and goes on to the next main level.
  void ContinueNormalMode();
  void OpenHome();
  void OpenShop();

  static void Reflect(TypeBuilder<NewChallengePanel>& t) {
    t.Base<Panel>()
        .Method("PlayNow", &NewChallengePanel::PlayNow)
        .Method("ContinueNormalMode", &NewChallengePanel::ContinueNormalMode)
        .Method("OpenHome", &NewChallengePanel::OpenHome)
        .Method("OpenShop", &NewChallengePanel::OpenShop);
  }
};

// Congratulates on a finished extra family with a sound, fireworks, its
// name and medal, and leads back to the main levels (also the back key).
class FinishChallengePanel : public Panel {
 public:
  static inline Ref<FinishChallengePanel> Instance;

  Ref<Text> modeText, playText;
  Ref<Image> previewImg;
  std::array<std::string, 4> previewSprites{"star", "medal_bronze", "medal_silver", "medal_gold"};
  SFX clip = SFX::firework;

  void PostInit() override { Instance.Reset(this); }
  void OnDestroy() override;
  void OnBack() override { PlayNormalLevel(); }

  void SetUp(GameMode mode);
  void PlayNormalLevel();
  void OpenHome();
  void OpenShop();

  static void Reflect(TypeBuilder<FinishChallengePanel>& t) {
    t.Base<Panel>()
        .Method("PlayNormalLevel", &FinishChallengePanel::PlayNormalLevel)
        .Method("OpenHome", &FinishChallengePanel::OpenHome)
        .Method("OpenShop", &FinishChallengePanel::OpenShop);
  }
};

}  // namespace tov
