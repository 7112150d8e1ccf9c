/*
 * Runs the hint panel: either SetUp fills in a text or a picture, stops the game clock and taps on
 * the run, and shows the panel. Deactive starts the clock at once and gives taps back a moment
 * later.
 */
#include "game/screens/hint_panel.h"

#include "engine/core/world.h"
#include "game/feedback/localization.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_map.h"

namespace tov {
namespace {

void FreezeRun() {
  if (GameController* game = GameController::Instance.get()) game->canTap = false;
  Time::SetTimeScale(0.0f);
}

}  // namespace

void HintPanel::PostInit() {
  Instance.Reset(this);
  // The listener holds a reference and looks the panel up at each call, so it does nothing once
  // the panel is gone.
  Ref<HintPanel> self(this);
  TangloLevelMap::OnShowHint.Remove(this);  // initialised again: one listener
  TangloLevelMap::OnShowHint.Add(this, [self] {
    if (HintPanel* panel = self.get())
      panel->SetUp(Localization::Get("/Hint/ChallengeTip",
                                     "Grow your crowd early and keep heroes for the last fight."),
                   false);
  });
}

void HintPanel::OnDestroy() {
  TangloLevelMap::OnShowHint.Remove(this);
  // Another panel may have taken the instance since; it must not be cleared then.
  if (Instance.get() == this) Instance.Reset();
}

void HintPanel::SetUp(const std::string& message, bool back) {
  if (Text* t = messageText.get()) t->gameObject()->SetActive(true);
  if (Image* i = hintImg.get()) i->gameObject()->SetActive(false);
  FreezeRun();
  if (Text* t = messageText.get()) t->SetText(message);
  overrideBack = back;
  Show();
}

// Both forms reuse one panel, so each switches off the widget of the other.
void HintPanel::SetUp(const HintPicture& hintSprite, bool back) {
  if (Text* t = messageText.get()) t->gameObject()->SetActive(false);
  if (Image* i = hintImg.get()) {
    i->gameObject()->SetActive(true);
    i->SetSprite(hintSprite.sprite);
    i->SetNativeSize();
  }
  FreezeRun();
  overrideBack = back;
  Show();
}

void HintPanel::Deactive() {
  PlayClickSound();
  Time::SetTimeScale(1.0f);
  gameObject()->SetActive(false);
  // Called by its registered name, so a rename has to reach Reflect too. Until then canTap stays
  // false although time runs again.
  Invoke("ChangeCanTap", 0.2f);
}

void HintPanel::ChangeCanTap() {
  if (GameController* game = GameController::Instance.get()) game->canTap = true;
}

TOV_REGISTER_COMPONENT(HintPanel)

}  // namespace tov
