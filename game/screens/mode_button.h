#pragma once
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/core/transform_ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/foundation/game_mode.h"

namespace tov {

// A button that starts the next level of one of the extra families. The
// families open once the main family reaches levelToUnlockMode; after that
// the app controller's unlock table opens ten more levels of each family
// at a time as the main family progresses. The notice dot shows while an
// open level of the family is still unplayed.
class ModeButton : public Component {
 public:
  GameMode mode = GameMode::Mode1;
  Ref<Text> text;
  Ref<GameObject> notiObj;
  bool canSelect = false;
  int levelToUnlockMode = 15;
  Ref<Image> currentSprite;
  std::string lockSprite = "lock";
  std::string unlockSprite;

  void OnEnable() override;
  void OnSelected();

  // The main family has reached the level from which the extra families open.
  bool IsModeOpen() const;
  // The stored level of the family is open: the unlock table has reached it.
  bool HasOpenLevel() const;

  static void Reflect(TypeBuilder<ModeButton>& t) {
    t.Field("mode", &ModeButton::mode)
        .Field("text", &ModeButton::text)
        .Field("notiObj", &ModeButton::notiObj)
        .Field("levelToUnlockMode", &ModeButton::levelToUnlockMode)
        .Field("currentSprite", &ModeButton::currentSprite)
        .Field("lockSprite", &ModeButton::lockSprite)
        .Field("unlockSprite", &ModeButton::unlockSprite)
        .Method("OnSelected", &ModeButton::OnSelected);
  }
};

// Keeps the mode buttons under one holder and starts a family's next level.
class ModeButtonManager : public Component {
 public:
  TransformRef holder;
  std::vector<Ref<ModeButton>> buttons;

  // Fills buttons with the mode buttons under holder when it is empty.
  void SetUp();
  void OnSelected(GameMode mode);

  static void Reflect(TypeBuilder<ModeButtonManager>& t) {
    t.Field("holder", &ModeButtonManager::holder).Method("SetUp", &ModeButtonManager::SetUp);
  }
};

}  // namespace tov
