/*
 * Runs the rate prompt from its reset to the player's answer. SetUp() clears the choice and shows
 * the panel, SetStar() records a choice and repaints the stars, the submit button and the hand,
 * and RateNow() or Later() closes it. currentStar carries the choice from SetStar() to RateNow(),
 * which decides by it between the store page and a second run of the rate routine.
 */
#include "game/screens/rate_panel.h"

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "engine/tween/tween.h"
#include "game/feedback/sound_manager.h"
#include "game/levelflow/game_controller.h"
#include "game/screens/back_button_controller.h"
#include "game/services/master_control.h"

namespace tov {
namespace {

void Click(float volume) {
  if (SoundManager* sound = SoundManager::Instance.get())
    sound->PlaySFX(SFX::clickSFX, volume, 0.0f);
}

}  // namespace

void RatePanel::PostInit() {
  Instance.Reset(this);
  // The hand's place in the layout is remembered before any tween moves it; SetUp() puts it back
  // there. Without a hand handPlaced_ stays false and SetUp() leaves the position alone.
  if (GameObject* h = hand.get()) {
    handStart_ = h->transform()->localPosition();
    handPlaced_ = true;
  }
}

void RatePanel::OnDestroy() {
  // Another panel may have taken the slot since, so it is emptied only while it still points here.
  if (Instance.get() == this) Instance.Reset();
}

void RatePanel::Deactive() {
  // A set-up made while the panel was closing registered it again: a closed
  // panel must not stay on the back-key stack and eat the next back press.
  if (BackButtonController* back = BackButtonController::Instance.get()) back->UnRegister(this);
  Panel::Deactive();
}

void RatePanel::SubmitLook(const std::string& sprite, const glm::vec4& colour) {
  if (Image* submit = submitBtn.get()) {
    submit->sprite = sprite;
    // A nine-slice face has no size of its own: it keeps the layout's.
    if (submit->type != Image::Type::Sliced) submit->SetNativeSize();
  }
  if (Text* label = tmpRate.get()) label->color = colour;
}

void RatePanel::SetUp() {
  Click(1.0f);
  // Submitting stays locked until a star is chosen, since the choice is back at zero.
  if (Button* b = rateBtn.get()) b->interactable = false;
  currentStar = 0;
  for (const Ref<Image>& star : starImgs)
    if (Image* img = star.get()) {
      img->sprite.clear();
      img->sprite = starDeactiveSprite;
    }
  SubmitLook(notRateImg, colorDeactive);
  if (GameObject* h = hand.get(); h && handPlaced_) {
    // The tween goes first: a move still running from the last choice would pull the hand away
    // from its start again.
    Tweens::Cancel(h->transform());
    h->transform()->SetLocalPosition(handStart_);
  }
  Show();
}

void RatePanel::SetStar(int index) {
  Click(1.0f);
  // Index is zero-based and the stored choice counts from one: index 2 means three stars. An index
  // of -1 means no star, which gives a count of 0 and locks the button.
  if (Button* b = rateBtn.get()) b->interactable = index != -1;
  currentStar = index + 1;
  for (size_t i = 0; i < starImgs.size(); ++i)
    if (Image* img = starImgs[i].get()) {
      img->sprite.clear();
      const int at = static_cast<int>(i);
      // The last star has an empty look of its own. For index 2, stars 0 to 2 are lit, star 3 gets
      // the plain empty sprite and star 4 the second one; for index 4 all five are lit.
      img->sprite = at <= index ? starActiveSprite
                    : at == 4   ? starDeactivesSprite2
                                : starDeactiveSprite;
    }
  SubmitLook(canRateImg, colorActive);
  GameObject* h = hand.get();
  Transform* to = endHand.get();
  if (h && to) Tweens::Move(h->transform(), to, 0.25f).SetUnscaled();
}

void RatePanel::RateNow() {
  Close();
  // The flag is stored before the star count is looked at, so a low rating ends the prompts as
  // well.
  PlayerPrefs::SetInt("Rate", 1);
  if (currentStar == 5) {
    Click(1.0f);
    const std::string page = links.RatePage(AppInfo{}.packageIdentifier);
    if (page.empty()) {
      Log::Info("rate: no store page in this build (content/settings/links.json)");
    } else if (MasterControl* hub = MasterControl::Instance.get()) {
      hub->OpenURL(page);
    }
    return;
  }
  // The second run of the rate routine, hosted here: it sets the panel up
  // again while the close animation plays and ends with the panel. A panel
  // that closed at once has nothing left to host it.
  GameController* game = GameController::Instance.get();
  if (game && gameObject()->activeInHierarchy()) StartCoroutine(game->DoShowRate(), "DoShowRate");
}

// Leaves the "Rate" flag as it was, unlike RateNow(), so putting it off does not count as an
// answer.
void RatePanel::Later() {
  Click(0.5f);
  Close();
}

void RatePanel::Reflect(TypeBuilder<RatePanel>& t) {
  // The method names are also used as strings: BuildRatePanel() puts "SetStar" and the star's
  // number together and binds the buttons by that name.
  t.Base<Panel>()
      .Field("starImgs", &RatePanel::starImgs)
      .Field("starActiveSprite", &RatePanel::starActiveSprite)
      .Field("starDeactiveSprite", &RatePanel::starDeactiveSprite)
      .Field("starDeactivesSprite2", &RatePanel::starDeactivesSprite2)
      .Field("rateBtn", &RatePanel::rateBtn)
      .Field("submitBtn", &RatePanel::submitBtn)
      .Field("canRateImg", &RatePanel::canRateImg)
      .Field("notRateImg", &RatePanel::notRateImg)
      .Field("tmpRate", &RatePanel::tmpRate)
      .Field("colorActive", &RatePanel::colorActive)
      .Field("colorDeactive", &RatePanel::colorDeactive)
      .Field("hand", &RatePanel::hand)
      .Field("endHand", &RatePanel::endHand)
      .Method("SetUp", &RatePanel::SetUp)
      .Method("SetStar0", &RatePanel::SetStar0)
      .Method("SetStar1", &RatePanel::SetStar1)
      .Method("SetStar2", &RatePanel::SetStar2)
      .Method("SetStar3", &RatePanel::SetStar3)
      .Method("SetStar4", &RatePanel::SetStar4)
      .Method("RateNow", &RatePanel::RateNow)
      .Method("Later", &RatePanel::Later);
}

TOV_REGISTER_COMPONENT(RatePanel)

}  // namespace tov
