/*
 * Builds the home screen's object tree in code and connects it to the Home component. BuildHome
 * makes the root with its animator, Home and HomeView, puts a view object under it, and lets
 * Builder fill in the top, the mode row and the bottom. While building, Builder hands Home the
 * texts and objects it will later change, and wires the buttons by method name. The shared
 * animator controller answers Home's "hide" trigger and calls back into HomeView, which switches
 * the view through its canvas group.
 */
#include "game/screens/ui_rects.h"
#include "game/screens/home_view.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/localized_label.h"
#include "game/foundation/safe_area_handler.h"
#include "game/levelflow/level_manager.h"
#include "game/screens/mode_button.h"

namespace tov {

// The view side of the home object: hides and shows the view for the
// "hide" animation, keeps each text's backing plate shown exactly while its
// text is.
class HomeView : public Component {
 public:
  // The child that holds the visible content. It is hidden through its canvas group, while the
  // root with the animator stays active.
  Ref<GameObject> view;
  struct Backed {
    Ref<GameObject> text, plate;
  };
  // Filled by the builder. Plates follow their texts, so code that hides a text need not know
  // about its plate.
  std::vector<Backed> backed;

  // Hidden, the view neither draws nor takes taps; its objects stay active
  // so its countdown keeps running.
  void ShowView() { SetViewShown(true); }
  void HideView() { SetViewShown(false); }
  // Uses the text's own flag and not its state in the hierarchy: a hidden parent hides both anyway
  // and must not change the plate's setting.
  void LateUpdate() override {
    for (Backed& b : backed)
      if (b.text && b.plate) b.plate->SetActive(b.text->activeSelf());
  }

  static void Reflect(TypeBuilder<HomeView>& t) {
    t.Field("view", &HomeView::view)
        .Method("ShowView", &HomeView::ShowView)
        .Method("HideView", &HomeView::HideView);
  }

 private:
  void SetViewShown(bool shown) {
    GameObject* v = view.get();
    CanvasGroup* group = v ? v->GetComponent<CanvasGroup>() : nullptr;
    // Without a view or a canvas group there is nothing to switch, and the call does nothing.
    if (!group) return;
    group->SetAlpha(shown ? 1.0f : 0.0f);
    group->blocksRaycasts = shown;
  }
};

TOV_REGISTER_COMPONENT(HomeView)

namespace {

using L = HomeLayout;

// Serves as both the length of the "Hide" state and the time of its event, so the view disappears
// at the end of the animation.
constexpr float kHideSeconds = 0.25f;
const glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kShadow{0.18f, 0.1f, 0.31f, 0.55f};  // the art's indigo, see-through

// Anchors and pivot at `corner` of the parent (0 or 1 per axis, 0.5 for the
// middle), `offset` measured inwards from that corner (for a middle axis:
// upwards or rightwards).
RectTransform* Place(World& world, const std::string& name, Transform* parent, glm::vec2 corner,
                     glm::vec2 size, glm::vec2 offset) {
  GameObject* go = world.CreateForBuilding(name, parent);
  auto* rect = go->AddComponent<RectTransform>();
  // Both anchors share one point, so sizeDelta is the full size and does not depend on the
  // parent's.
  rect->anchorMin = rect->anchorMax = corner;
  rect->sizeDelta = size;
  // Turns the offset inwards. At corner {1, 1} an offset of {100, 50} becomes {-100, -50}, so
  // under a top edge a larger y lies further down. A middle axis of 0.5 keeps its sign.
  const glm::vec2 inwards(corner.x > 0.5f ? -1.0f : 1.0f, corner.y > 0.5f ? -1.0f : 1.0f);
  rect->anchoredPosition = offset * inwards;
  return rect;
}

RectTransform* Stretched(World& world, const char* name, Transform* parent) {
  return AddUiStretched(world, name, parent);
}

// A picture that never takes a tap.
Image* AddPicture(World& world, const std::string& name, Transform* parent, glm::vec2 corner,
                  glm::vec2 size, glm::vec2 offset, const std::string& sprite,
                  Image::Type type = Image::Type::Simple, glm::vec4 colour = kWhite) {
  Image* image =
      Place(world, name, parent, corner, size, offset)->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  image->type = type;
  image->color = colour;
  image->raycastTarget = false;
  return image;
}

Text* AddText(World& world, const char* name, Transform* parent, glm::vec2 corner, glm::vec2 size,
              glm::vec2 offset, float fontSize, const glm::vec4& colour) {
  // As with pictures, the text lets taps through to whatever lies behind it, such as a button's
  // face.
  Text* text = Place(world, name, parent, corner, size, offset)->gameObject()->AddComponent<Text>();
  text->fontSize = fontSize;
  text->color = colour;
  text->raycastTarget = false;
  text->wrap = false;
  return text;
}

class Builder {
 public:
  // Keeps references to the world and the look, so both must outlive the builder. BuildHome uses
  // it as a local object only.
  Builder(World& world, Home* home, HomeView* view, const PanelLook& look)
      : world_(world), home_(home), view_(view), look_(look) {}

  // A text set from the vocabulary now and again at every language switch.
  Text* Localized(Text* text, const char* key, const char* fallback) {
    LocalizedLabel::Bind(text, key, fallback);
    return text;
  }

  // A sliced button face whose click calls an operation of the home screen
  // (none when `method` is null).
  Button* AddButton(const char* name, Transform* parent, glm::vec2 corner, glm::vec2 size,
                    glm::vec2 offset, const char* face, const char* method) {
    RectTransform* rect = Place(world_, name, parent, corner, size, offset);
    // The face is not made with AddPicture, because that switches raycastTarget off and the button
    // needs its face to be hit.
    Image* image = rect->gameObject()->AddComponent<Image>();
    image->SetSprite(face);
    image->type = Image::Type::Sliced;
    Button* button = rect->gameObject()->AddComponent<Button>();
    button->targetGraphic.Reset(image);
    // The call is stored as object, component type and method name. The name must match one
    // registered in Home::Reflect.
    if (method)
      button->onClick.persistentCalls.push_back(
          PersistentCall{Ref<GameObject>(home_->gameObject()), home_->TypeName(), method});
    return button;
  }

  // A round icon button with the icon in its middle.
  Button* AddRoundButton(const char* name, Transform* parent, glm::vec2 corner, glm::vec2 offset,
                         const char* face, const char* icon, const char* method) {
    Button* button = AddButton(name, parent, corner, L::kRoundButton, offset, face, method);
    AddPicture(world_, "Icon", button->transform(), {0.5f, 0.5f}, glm::vec2(L::kIconSize),
               {0.0f, 6.0f}, icon);
    return button;
  }

  // A caption on a see-through plate under a round button; the plate shows
  // exactly while the caption does.
  Text* AddButtonCaption(const char* name, Transform* parent, glm::vec2 corner, glm::vec2 offset,
                         float width) {
    const glm::vec2 size(width, 58.0f);
    // Plate and text are siblings on purpose. With the plate as parent, hiding it after midnight
    // would leave the countdown text under an inactive parent, and Home::SetTimerHome would then
    // refuse to start the next day's countdown.
    Image* plate =
        AddPicture(world_, std::string(name) + "Plate", parent, corner, size, offset,
                   HomeArt::kPlate, Image::Type::Sliced, glm::vec4(0.18f, 0.1f, 0.31f, 0.78f));
    Text* text = AddText(world_, name, parent, corner, size, offset, L::kButtonLabelSize, kWhite);
    view_->backed.push_back(
        {Ref<GameObject>(text->gameObject()), Ref<GameObject>(plate->gameObject())});
    return text;
  }

  void BuildTop(Transform* frame) {
    RectTransform* top = Stretched(world_, "Top", frame);
    Transform* t = top->transform();
    // Half the button's size is added to the edge distance, because these offsets place the
    // button's middle. The same value serves left and right, since Place mirrors it.
    const float side = L::kSideEdge + L::kRoundButton.x / 2.0f;
    const float firstY = L::kTopEdge + L::kRoundButton.y / 2.0f;

    AddRoundButton("SettingsButton", t, {0.0f, 1.0f}, {side, firstY}, HomeArt::kRoundBlue, "gear",
                   "OnClickSetting");
    // Home keeps this object to hide the button once advertisements are off.
    home_->noAdsBtn.Reset(AddRoundButton("NoAdsButton", t, {1.0f, 1.0f}, {side, firstY},
                                         HomeArt::kRoundBlue, "no_ads", "OnClickRemoveAds")
                              ->gameObject());

    // The caption on its ribbon between the two corner buttons.
    Image* ribbon = AddPicture(world_, "CaptionRibbon", t, {0.5f, 1.0f}, L::kCaptionSize,
                               {0.0f, firstY}, HomeArt::kRibbon, Image::Type::Sliced);
    Text* caption = AddText(world_, "Caption", ribbon->transform(), {0.5f, 0.5f},
                            L::kCaptionSize - glm::vec2(40.0f, 20.0f), {0.0f, 8.0f},
                            L::kCaptionFontSize, kWhite);
    // A first caption for level 1, with the total of Mode0 at index 0. Home replaces it when it is
    // set up or shown.
    caption->SetText(Home::LevelCaption(1, LevelManager::kTotalLevels[0]));
    home_->levelText.Reset(caption);

    Image* notePlate = AddPicture(world_, "UpdatePlate", t, {0.5f, 1.0f}, {620.0f, 76.0f},
                                  {0.0f, firstY + 132.0f}, HomeArt::kPlate, Image::Type::Sliced);
    Text* note = AddText(world_, "UpdateNote", t, {0.5f, 1.0f}, {600.0f, 76.0f},
                         {0.0f, firstY + 132.0f}, 42.0f, look_.titleColour);
    // Starts hidden; Home::SetUp shows it when the stored flag is set, and its plate follows
    // through the `backed` list.
    note->gameObject()->SetActive(false);
    view_->backed.push_back(
        {Ref<GameObject>(note->gameObject()), Ref<GameObject>(notePlate->gameObject())});
    home_->updateText.Reset(note);

    // Down the left: the daily gift with the time to the next day, then the
    // level select. Down the right: the fortune wheel with its notice.
    const float giftY = firstY + 270.0f;
    // Each row takes a button's height plus 100 units for the caption below it. A caption is 58
    // high with its middle 118 below the button's, so it covers 89 to 147 units below that middle.
    const float rowGap = L::kRoundButton.y + 100.0f;
    AddRoundButton("DailyGiftButton", t, {0.0f, 1.0f}, {side, giftY}, HomeArt::kRoundBlue, "gift",
                   "OnClickDailyRewardBtn");
    Text* countdown =
        AddButtonCaption("Countdown", t, {0.0f, 1.0f}, {side, giftY + 118.0f}, 200.0f);
    // Only a first value; the countdown routine writes the real time after Home::SetUp has
    // scheduled it.
    countdown->SetText("00:00:00");
    home_->homeCountdownText.Reset(countdown);

    AddRoundButton("LevelSelectButton", t, {0.0f, 1.0f}, {side, giftY + rowGap},
                   HomeArt::kRoundBlue, "star", "OnClickSelectLevel");
    Localized(AddButtonCaption("LevelSelectLabel", t, {0.0f, 1.0f}, {side, giftY + rowGap + 118.0f},
                               200.0f),
              "/Home/Levels", "Levels");
    AddRoundButton("ShopButton", t, {0.0f, 1.0f}, {side, giftY + 2 * rowGap}, HomeArt::kRoundBlue,
                   "hero", "OnClickShop");
    Localized(
        AddButtonCaption("ShopLabel", t, {0.0f, 1.0f}, {side, giftY + 2 * rowGap + 118.0f}, 200.0f),
        "/Pause/Shop", "Shop");

    Button* wheel = AddRoundButton("SpinButton", t, {1.0f, 1.0f}, {side, giftY},
                                   HomeArt::kRoundBlue, "wheel", "OnClickSpin");
    Localized(AddButtonCaption("SpinLabel", t, {1.0f, 1.0f}, {side, giftY + 118.0f}, 200.0f),
              "/Home/Spin", "Spin");
    // Hangs on the wheel button itself, 16 units inwards from its upper right corner on both axes,
    // so it moves with the button.
    Image* dot = AddPicture(world_, "Notice", wheel->transform(), {1.0f, 1.0f}, {64.0f, 64.0f},
                            {16.0f, 16.0f}, HomeArt::kNotice, Image::Type::Sliced);
    AddText(world_, "Mark", dot->transform(), {0.5f, 0.5f}, {64.0f, 64.0f}, {0.0f, 4.0f}, 44.0f,
            kWhite)
        ->SetText("!");
    // The mark is a child of the dot, so Home::SetUp switches both with this one object.
    home_->notiSpin.Reset(dot->gameObject());

    // The play button under the wheel, beside the level select.
    AddRoundButton("PlayButton", t, {1.0f, 1.0f}, {side, giftY + rowGap}, HomeArt::kPlay, "play",
                   "PlayNow");
    Localized(
        AddButtonCaption("PlayLabel", t, {1.0f, 1.0f}, {side, giftY + rowGap + 118.0f}, 200.0f),
        "/Common/PlayText", "Play");
  }

  // The extra families' buttons in a row between the two columns, level with
  // the level select and play buttons, where the track ahead is empty.
  void BuildModes(Transform* frame, float y) {
    Transform* row = Stretched(world_, "Modes", frame)->transform();
    // The manager gets the row as its holder; the mode buttons created below are direct children
    // of it.
    row->gameObject()->AddComponent<ModeButtonManager>()->holder = row;
    constexpr const char* kFamilyIcons[] = {"medal_bronze", "medal_silver", "medal_gold"};
    constexpr const char* kLabelKeys[] = {"/Common/Mode1", "/Common/Mode2", "/Common/Mode3"};
    constexpr const char* kFallbacks[] = {"Challenge 1", "Challenge 2", "Challenge 3"};
    for (int i = 0; i < 3; ++i) {
      // Gives minus one gap, zero and plus one gap, which centres the row on the screen's middle.
      const float x = (i - 1) * L::kModeGap;
      // No method is passed, because the click belongs to the ModeButton component and is wired
      // further down.
      Button* button = AddButton("ModeButton", row, {0.5f, 1.0f}, L::kModeButton, {x, y},
                                 HomeArt::kMode, nullptr);
      button->gameObject()->name = std::string("ModeButton") + std::to_string(i + 1);
      auto* mode = button->gameObject()->AddComponent<ModeButton>();
      // Shifted by one: Mode0 belongs to the main play button, so the row covers Mode1 to Mode3.
      // The names, icons and label keys follow the same order.
      mode->mode = static_cast<GameMode>(i + 1);
      mode->unlockSprite = kFamilyIcons[i];
      // The icon starts with the lock picture. The family's own icon is only stored in
      // unlockSprite here and is not displayed yet.
      mode->currentSprite.Reset(AddPicture(world_, "Icon", button->transform(), {0.5f, 0.5f},
                                           glm::vec2(L::kModeIcon), {0.0f, 6.0f},
                                           mode->lockSprite));
      // Calls the button's own ModeButton and not Home, so each button can act for its own mode.
      button->onClick.persistentCalls.push_back(
          PersistentCall{Ref<GameObject>(button->gameObject()), mode->TypeName(), "OnSelected"});
      // The label hangs on the row and not on the button. Because y grows downwards here, adding
      // half the button's height and 30 places it below.
      Text* label = Localized(AddButtonCaption("ModeLabel", row, {0.5f, 1.0f},
                                               {x, y + L::kModeButton.y / 2.0f + 30.0f}, 180.0f),
                              kLabelKeys[i], kFallbacks[i]);
      label->fontSize = L::kModeLabelSize;
      mode->text.Reset(label);
      Image* dot = AddPicture(world_, "Notice", button->transform(), {1.0f, 1.0f}, {52.0f, 52.0f},
                              {12.0f, 12.0f}, HomeArt::kNotice, Image::Type::Sliced);
      AddText(world_, "Mark", dot->transform(), {0.5f, 0.5f}, {52.0f, 52.0f}, {0.0f, 3.0f}, 36.0f,
              kWhite)
          ->SetText("!");
      mode->notiObj.Reset(dot->gameObject());
    }
  }

  void BuildBottom(Transform* frame) {
    RectTransform* bottom = Stretched(world_, "Bottom", frame);
    Transform* b = bottom->transform();

    // The hint at the foot of the screen, where the thumb rests.
    const float hintY = L::kBottomEdge + 50.0f;
    AddPicture(world_, "HintPlate", b, {0.5f, 0.0f}, {700.0f, 100.0f}, {0.0f, hintY},
               HomeArt::kPlate, Image::Type::Sliced, kShadow);
    Localized(AddText(world_, "TapHint", b, {0.5f, 0.0f}, {680.0f, 100.0f}, {0.0f, hintY + 4.0f},
                      L::kHintFontSize, kWhite),
              "/Home/TapToPlay", "Tap anywhere to play");

    // The extra-heroes offer: a video sign, "x5" and what it adds.
    const float offerY = hintY + 50.0f + 40.0f + L::kOfferSize.y / 2.0f;
    Button* offer = AddButton("AddPlayerButton", b, {0.5f, 0.0f}, L::kOfferSize, {0.0f, offerY},
                              HomeArt::kOffer, "AddPlayer");
    // Home hides this object once the heroes are granted and shows it again at the next showing.
    home_->Btn_AddPlayer.Reset(offer->gameObject());
    RectTransform* content = Stretched(world_, "Content", offer->transform());
    content->SetOffsetMin({0.0f, 10.0f});  // above the face's lip
    // The layout places the children, which is why their own offsets below are zero.
    auto* layout = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    layout->childAlignment = TextAnchor::MiddleCenter;
    // Without forced expansion the children are not spread over the button. At their own widths
    // they take 96 + 14 + 140 + 14 + 230 = 494 units, centred as one group.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    layout->spacing = 14.0f;
    home_->group.Reset(layout);
    // The sign of a video advertisement: a dark play sign on a light chip.
    Image* chip = AddPicture(world_, "VideoSign", content->transform(), {0.5f, 0.5f},
                             {96.0f, 84.0f}, {0.0f, 0.0f}, HomeArt::kPlate, Image::Type::Sliced);
    AddPicture(world_, "Glyph", chip->transform(), {0.5f, 0.5f}, {64.0f, 64.0f}, {4.0f, 0.0f},
               "play", Image::Type::Simple, glm::vec4(0.93f, 0.45f, 0.13f, 1.0f));
    Text* num = AddText(world_, "Count", content->transform(), {0.5f, 0.5f}, {140.0f, 110.0f},
                        {0.0f, 0.0f}, 76.0f, kWhite);
    // Shows the default count of 11 as "x11" until Home::SetUp draws the real offer.
    num->SetText(Home::OfferLabel(home_->currentPlayer));
    home_->textNum.Reset(num);
    Localized(AddText(world_, "What", content->transform(), {0.5f, 0.5f}, {230.0f, 110.0f},
                      {0.0f, 0.0f}, 54.0f, kWhite),
              "/Home/ExtraHeroes", "heroes")
        ->alignment = TextAnchor::MiddleLeft;
  }

 private:
  World& world_;
  Home* home_;
  HomeView* view_;
  const PanelLook& look_;
};

}  // namespace

AnimatorControllerPtr HomeAnimatorController() {
  // Built on the first call and shared by later ones. A failed build is kept too: the error is
  // logged once and further calls return the same null pointer.
  static const AnimatorControllerPtr shared = [] {
    // The "hide" trigger leads from "Shown" to "Hide", and no transition leads back. Home::Active
    // therefore plays "Shown" by name, whose event at time 0 makes the view visible again. The
    // event names must match the methods HomeView registers.
    const nlohmann::json data = {
        {"parameters", {{{"name", "hide"}, {"type", "trigger"}}}},
        {"defaultState", "Shown"},
        {"states",
         {{{"name", "Shown"},
           {"length", 0.25},
           {"events", {{{"time", 0.0}, {"function", "ShowView"}}}}},
          {{"name", "Hide"},
           {"length", kHideSeconds},
           {"events", {{{"time", kHideSeconds}, {"function", "HideView"}}}}}}},
        {"transitions",
         {{{"from", "Shown"},
           {"to", "Hide"},
           {"conditions", {{{"parameter", "hide"}, {"mode", "if"}}}}}}}};
    std::string error;
    std::optional<AnimatorController> controller = AnimatorController::FromJson(data, &error);
    // Both steps can fail, parsing the data and making the controller from it; they write their
    // reason into the same string.
    AnimatorControllerPtr ptr =
        controller ? MakeAnimatorController(std::move(*controller), &error) : nullptr;
    if (!ptr) Log::Error("home animator: " + error);
    return ptr;
  }();
  return shared;
}

Home* BuildHome(World& world, Transform* parent, const PanelLook& look) {
  GameObject* root = world.CreateForBuilding("Home", parent);
  root->AddComponent<RectTransform>()->StretchToParent();
  auto* animator = root->AddComponent<Animator>();
  animator->SetController(HomeAnimatorController());
  // Runs on unscaled time, so the hide animation also finishes while the game's time is slowed or
  // stopped.
  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  // Home and HomeView sit on the animator's own object: Home looks the animator up there, and the
  // animation's events name HomeView's methods.
  Home* home = root->AddComponent<Home>();
  HomeView* view = root->AddComponent<HomeView>();

  // Everything stays clear of notches and rounded corners.
  GameObject* safe = world.CreateForBuilding("View", root->transform());
  safe->AddComponent<RectTransform>()->StretchToParent();
  safe->AddComponent<SafeAreaHandler>();
  // HomeView::SetViewShown needs this group; without it the view could not be hidden.
  safe->AddComponent<CanvasGroup>();
  view->view.Reset(safe);

  // The builder writes into `home` and `view`, so both must exist before it runs.
  Builder builder(world, home, view, look);
  builder.BuildTop(safe->transform());
  builder.BuildModes(safe->transform(), HomeLayout::kModeRowY);
  builder.BuildBottom(safe->transform());
  // The screen is only built here. PostInit, SetUp and Show are left to the caller, and until
  // PostInit runs Home::Instance does not point to this screen.
  return home;
}

}  // namespace tov
