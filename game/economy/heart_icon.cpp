/*
 * Keeps the lives badge in step with the lives manager. Start subscribes to the manager's two
 * notifications and draws the current state once; from then on OnUpdate redraws the count and
 * OnUpdateTime the countdown. A disabled badge stays subscribed but skips the time ticks, so
 * OnEnable redraws it from the current values. When lives are unlimited, one shared look replaces
 * both the count and the countdown.
 */
#include "game/economy/heart_icon.h"

#include "game/economy/economy_ui.h"
#include "game/economy/heart_manager.h"
#include "game/economy/pref_info.h"

namespace tov {
namespace {

void SetActive(const Ref<GameObject>& ref, bool on) {
  if (GameObject* go = ref.get()) go->SetActive(on);
}

// Without a manager the stored count stands in, so a badge still shows a number.
int CurrentHearts() {
  if (HeartManager* lives = HeartManager::Instance.get()) return lives->currentHeart;
  return PrefInfo::GetHeart();
}

}  // namespace

void HeartIcon::Start() {
  // Returning before the subscriptions leaves subscribed_ false, so OnDestroy has nothing to
  // remove.
  if (PrefInfo::IsUnlimited() && willHideWhenUnlimited) {
    gameObject()->SetActive(false);
    return;
  }
  HeartManager::onUpdate.Add(this, [this](int hearts) { OnUpdate(hearts); });
  HeartManager::onUpdateTime.Add(this, [this](TimeSpan left) { OnUpdateTime(left); });
  subscribed_ = true;
  // The manager may have caught up with the clock before this subscribed.
  if (HeartManager* lives = HeartManager::Instance.get()) {
    OnUpdate(lives->currentHeart);
    OnUpdateTime(lives->span);
  }
}

void HeartIcon::OnDestroy() {
  if (!subscribed_) return;
  HeartManager::onUpdate.Remove(this);
  HeartManager::onUpdateTime.Remove(this);
}

void HeartIcon::OnEnable() {
  // Set before OnUpdateTime runs below, which returns at once while this is false.
  isActive = true;
  if (PrefInfo::IsUnlimited()) {
    ApplyUnlimitedLook();
    return;
  }
  SetActive(unlimitedIcon, false);
  OnUpdate(CurrentHearts());
  if (Text* t = timeText.get()) {
    t->SetText(kLivesText);
    HeartManager* lives = HeartManager::Instance.get();
    OnUpdateTime(lives ? lives->span : TimeSpan::zero());
  }
}

void HeartIcon::OnUpdate(int totalHeart) {
  const bool unlimited = PrefInfo::IsUnlimited();
  if (unlimited && willHideWhenUnlimited) {
    gameObject()->SetActive(false);
  } else {
    if (Text* t = amountText.get()) t->SetText(std::to_string(totalHeart));
    // With a cap of 5, four lives show the plus and five hide it.
    SetActive(moreIcon, totalHeart < HeartManager::MAX_HEART);
  }
  // Runs last, since it blanks the count written above and hides the plus.
  if (unlimited) ApplyUnlimitedLook();
}

void HeartIcon::ApplyUnlimitedLook() {
  if (Text* t = amountText.get()) t->SetText("");
  if (Text* t = timeText.get()) t->SetText(kLivesText);
  SetActive(unlimitedIcon, true);
  SetActive(moreIcon, false);
  SetActive(timePanel, false);
}

void HeartIcon::OnUpdateTime(TimeSpan span) {
  Text* t = timeText.get();
  if (!isActive || !t) return;
  // The count decides, not the span: at the cap the label replaces the countdown whatever time was
  // passed in.
  if (CurrentHearts() >= HeartManager::MAX_HEART) {
    t->SetText(kLivesText);
    SetActive(timePanel, false);
    return;
  }
  if (GameObject* panel = timePanel.get(); panel && !panel->activeSelf()) panel->SetActive(true);
  t->SetText(FormatLivesCountdown(span));
}

void HeartIcon::OnClick() {
  onClick.Invoke();
}

HeartIcon* HeartIcon::Build(Transform* parent, const std::string& heartSprite,
                            const std::string& moreSprite, const std::string& backSprite) {
  const glm::vec4 ink{0.18f, 0.11f, 0.31f, 1.0f}, white{1.0f};
  RectTransform* root = MakeUiNode(parent, "HeartIcon", {280, 100});
  if (!backSprite.empty()) {
    Image* back = MakeUiImage(root->transform(), "Back", backSprite, {280, 100});
    back->type = Image::Type::Sliced;
  }
  MakeUiImage(root->transform(), "Heart", heartSprite, {96, 96}, {-84, 2});
  Text* amount = MakeUiText(root->transform(), "Amount", {96, 96}, {-84, 8}, 44.0f);
  amount->color = white;
  Image* more = MakeUiImage(root->transform(), "More", moreSprite, {44, 44}, {-50, -30});
  more->type = Image::Type::Sliced;
  MakeUiText(more->transform(), "Plus", {44, 44}, {0, 3}, 40.0f)->SetText("+");
  // Shares the count's spot on the heart, so it stays hidden until ApplyUnlimitedLook blanks the
  // count and shows it.
  Text* unlimited = MakeUiText(root->transform(), "Unlimited", {96, 96}, {-84, 8}, 64.0f);
  unlimited->color = white;
  unlimited->SetText("\u221E");
  unlimited->gameObject()->SetActive(false);
  RectTransform* panel = MakeUiNode(root->transform(), "TimePanel", {160, 80}, {48, 0});
  Text* time = MakeUiText(panel->transform(), "Time", {160, 80}, {0, 0}, 44.0f);
  time->color = ink;
  time->text = kLivesText;
  // The references are filled in after the component is added; a callback that ran before that
  // would find them empty and skip them.
  auto* icon = root->gameObject()->AddComponent<HeartIcon>();
  icon->amountText = amount;
  icon->timeText = time;
  icon->timePanel = panel->gameObject();
  icon->moreIcon = more->gameObject();
  icon->unlimitedIcon = unlimited->gameObject();
  return icon;
}

void HeartIcon::Reflect(TypeBuilder<HeartIcon>& t) {
  t.Field("amountText", &HeartIcon::amountText)
      .Field("timeText", &HeartIcon::timeText)
      .Field("timePanel", &HeartIcon::timePanel)
      .Field("unlimitedIcon", &HeartIcon::unlimitedIcon)
      .Field("moreIcon", &HeartIcon::moreIcon)
      .Field("onClick", &HeartIcon::onClick)
      .Field("willHideWhenUnlimited", &HeartIcon::willHideWhenUnlimited)
      .Method("OnClick", &HeartIcon::OnClick);
}

TOV_REGISTER_COMPONENT(HeartIcon)

}  // namespace tov
