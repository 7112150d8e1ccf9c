/*
 * Builds the message, quit, no-internet and end-of-content panels from shared helpers. MakePanel()
 * creates the inactive root, dim and frame, then each builder hangs a title, a message and buttons
 * on the frame and stores the texts its panel will change later. Buttons call panel methods by
 * registered name. The panels share one animator controller, whose close clip ends by deactivating
 * the panel.
 */
#include "game/screens/ui_rects.h"
#include "game/screens/panel_views.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/localization.h"
#include "game/feedback/localized_label.h"

namespace tov {
namespace {

// Both the length of the close clip and the time of its event, so Deactive() is called when the
// clip ends.
constexpr float kCloseSeconds = 0.2f;

RectTransform* AddRect(World& world, const char* name, Transform* parent, glm::vec2 anchor,
                       glm::vec2 size, glm::vec2 position) {
  return AddUiRect(world, name, parent, anchor, size, position);
}

RectTransform* AddStretched(World& world, const char* name, Transform* parent) {
  return AddUiStretched(world, name, parent);
}

Text* AddText(World& world, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
              glm::vec2 position, float fontSize, const glm::vec4& colour) {
  Text* text =
      AddRect(world, name, parent, anchor, size, position)->gameObject()->AddComponent<Text>();
  text->fontSize = fontSize;
  text->color = colour;
  // Texts take no taps, so a label lying over a button does not keep the tap from the button's
  // image.
  text->raycastTarget = false;
  return text;
}

// A button whose click calls a registered operation of the panel.
Button* AddButton(World& world, const char* name, Transform* parent, glm::vec2 position,
                  const ButtonLook& style, const std::string& label, Panel* panel,
                  const char* method, const PanelLook& look) {
  RectTransform* rect =
      AddRect(world, name, parent, {0.5f, 0.0f}, PanelLayout::kButtonSize, position);
  Image* image = rect->gameObject()->AddComponent<Image>();
  image->SetSprite(style.sprite);
  image->type = Image::Type::Sliced;
  image->color = style.colour;
  Button* button = rect->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(image);
  // The call is stored as object, type name and method name, so the method must be registered in
  // the Reflect() of the panel's type or its base. "Close", for example, comes from Panel.
  button->onClick.persistentCalls.push_back(
      PersistentCall{Ref<GameObject>(panel->gameObject()), panel->TypeName(), method});
  // The label box is as large as the button and raised by 8 units.
  Text* text = AddText(world, "Label", rect->transform(), {0.5f, 0.5f}, PanelLayout::kButtonSize,
                       {0.0f, PanelLayout::kLabelLift}, PanelLayout::kLabelSize, look.labelColour);
  text->SetText(label);
  return button;
}

// The panel's root (full screen, inactive, with its animator), the dim and
// the frame; returns the frame, where the title, texts and buttons go.
template <class P>
P* MakePanel(World& world, const char* name, Transform* parent, const PanelLook& look,
             Transform*& frame) {
  RectTransform* root = AddStretched(world, name, parent);
  GameObject* go = root->gameObject();
  // Made inactive before the components are added, so the panel stays hidden until Active()
  // switches it on.
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  // The animator sits on the panel's own object, where Panel::Init() looks for it and where the
  // clip's event finds Deactive().
  AddPanelAnimator(go);
  P* panel = go->AddComponent<P>();

  // The dim takes every tap, so nothing under the panel can be pressed.
  AddStretched(world, "Dim", root->transform())->gameObject()->AddComponent<Image>()->color =
      look.dimColour;
  RectTransform* box =
      AddRect(world, "Frame", root->transform(), {0.5f, 0.5f}, PanelLayout::kFrameSize, {0, 0});
  Image* image = box->gameObject()->AddComponent<Image>();
  image->SetSprite(look.frameSprite);
  image->type = Image::Type::Sliced;
  image->color = look.frameColour;
  // Handed back through the reference parameter; callers need it as the parent of everything they
  // add next.
  frame = box->transform();
  return panel;
}

// Anchored at the middle of the frame's top edge with an offset of 90 units down. The width is 880
// − 80 = 800 units. The text set here is the default heading, which a panel may replace.
Text* AddTitle(World& world, Transform* frame, const PanelLook& look) {
  Text* title =
      AddText(world, "Title", frame, {0.5f, 1.0f}, {PanelLayout::kFrameSize.x - 80.0f, 110.0f},
              {0.0f, -90.0f}, PanelLayout::kTitleSize, look.titleColour);
  title->SetText(Localization::Get("/Common/MessageText", "MESSAGE"));
  return title;
}

// The box is 880 − 120 = 760 units wide, with an offset of 20 units above the frame's centre. It
// starts without text; the builder or the panel fills it.
Text* AddMessage(World& world, Transform* frame, const PanelLook& look) {
  return AddText(world, "Message", frame, {0.5f, 0.5f},
                 {PanelLayout::kFrameSize.x - 120.0f, 260.0f}, {0.0f, 20.0f},
                 PanelLayout::kMessageSize, look.textColour);
}

// Button positions are measured from the middle of the frame's bottom edge. The paired buttons
// stand 380 units apart and are 340 wide, which leaves a gap of 40 between them; a wider
// kButtonSize would eat into that gap.
constexpr glm::vec2 kSingleButtonAt{0.0f, 110.0f};
constexpr glm::vec2 kLeftButtonAt{-190.0f, 110.0f};
constexpr glm::vec2 kRightButtonAt{190.0f, 110.0f};

}  // namespace

ButtonLook ConfirmButton(const PanelLook& look) {
  return {look.confirmSprite, glm::vec4(1.0f)};
}

ButtonLook DangerButton(const PanelLook& look) {
  return {look.dangerSprite, glm::vec4(1.0f)};
}

AnimatorControllerPtr PanelAnimatorController() {
  // Built on the first call and shared by every later one. A failed build is kept as null too, so
  // the error is logged once and panels then close without an animation.
  static const AnimatorControllerPtr shared = [] {
    // In nlohmann/json a braced list made up only of pairs that start with a string becomes an
    // object, and other lists become arrays. The extra brace level around a single parameter,
    // event, transition or condition is what makes it an array of one.
    const nlohmann::json data = {
        {"parameters", {{{"name", "Close"}, {"type", "trigger"}}}},
        {"defaultState", "Open"},
        {"states",
         {{{"name", "Open"}, {"length", 0.25}},
          {{"name", "Close"},
           {"length", kCloseSeconds},
           {"events", {{{"time", kCloseSeconds}, {"function", "Deactive"}}}}}}},
        {"transitions",
         {{{"from", "*"},
           {"to", "Close"},
           {"conditions", {{{"parameter", "Close"}, {"mode", "if"}}}}}}}};
    // Receives the message of whichever step fails, the parsing or the making of the controller.
    std::string error;
    std::optional<AnimatorController> controller = AnimatorController::FromJson(data, &error);
    AnimatorControllerPtr ptr =
        controller ? MakeAnimatorController(std::move(*controller), &error) : nullptr;
    if (!ptr) Log::Error("panel animator: " + error);
    return ptr;
  }();
  return shared;
}

Animator* AddPanelAnimator(GameObject* panelObject) {
  auto* animator = panelObject->AddComponent<Animator>();
  animator->SetController(PanelAnimatorController());
  animator->updateMode = AnimatorUpdateMode::UnscaledTime;
  return animator;
}

namespace {

// The panels below show their fixed title through a label bound to its key;
// the message box's title and text are its caller's.
Text* AddFixedTitle(World& world, Transform* frame, const PanelLook& look) {
  // AddTitle() writes the text for the current language, and the binding then ties the label to
  // the same key.
  Text* title = AddTitle(world, frame, look);
  LocalizedLabel::Bind(title, "/Common/MessageText", "MESSAGE");
  return title;
}

}  // namespace

MessagePanel* BuildMessagePanel(World& world, Transform* parent, const PanelLook& look) {
  Transform* frame = nullptr;
  // Runs before any other helper, because it fills in the frame that they use as their parent.
  auto* panel = MakePanel<MessagePanel>(world, "MessagePanel", parent, look, frame);
  // The title is stored as well as the message, since both change with each use of the box.
  panel->titleText.Reset(AddTitle(world, frame, look));
  panel->messageText.Reset(AddMessage(world, frame, look));
  LocalizedLabel::BindLabelOf(
      AddButton(world, "OkButton", frame, kSingleButtonAt, ConfirmButton(look), "OK", panel,
                "Close", look),
      "/Common/OkText");
  return panel;
}

QuitPanel* BuildQuitPanel(World& world, Transform* parent, const PanelLook& look) {
  Transform* frame = nullptr;
  // Only the message is stored on the panel; the title is fixed and reached through its label
  // binding.
  auto* panel = MakePanel<QuitPanel>(world, "QuitPanel", parent, look, frame);
  AddFixedTitle(world, frame, look);
  panel->messageText.Reset(AddMessage(world, frame, look));
  LocalizedLabel::Bind(panel->messageText.get(), "/Common/QuitText", "Do you want to quit?");
  // The quit button carries the danger picture and calls Quit(), while the one beside it only
  // closes the panel.
  LocalizedLabel::BindLabelOf(
      AddButton(world, "QuitButton", frame, kLeftButtonAt, DangerButton(look), "OK", panel,
                "Quit", look),
      "/Common/OkText");
  LocalizedLabel::BindLabelOf(
      AddButton(world, "CancelButton", frame, kRightButtonAt, ConfirmButton(look), "Not now", panel,
                "Close", look),
      "/Common/NotNow");
  return panel;
}

UINoInternetPanel* BuildNoInternetPanel(World& world, Transform* parent, const PanelLook& look) {
  Transform* frame = nullptr;
  auto* panel = MakePanel<UINoInternetPanel>(world, "UINoInternetPanel", parent, look, frame);
  AddFixedTitle(world, frame, look);
  // Two translated sentences share one text, the second on a new line, so the message is composed
  // here instead of being bound to a single key.
  AddMessage(world, frame, look)
      ->SetText(Localization::Get("/Message/NoConnectText", "No internet connection") + "\n" +
                Localization::Get("/Message/TurnOnWifiText",
                                  "Please turn on Wi-Fi or mobile data and try again"));
  LocalizedLabel::BindLabelOf(
      AddButton(world, "OkButton", frame, kSingleButtonAt, ConfirmButton(look), "OK", panel,
                "Close", look),
      "/Common/OkText");
  return panel;
}

FinishEndlessPanel* BuildFinishEndlessPanel(World& world, Transform* parent,
                                            const PanelLook& look) {
  Transform* frame = nullptr;
  auto* panel = MakePanel<FinishEndlessPanel>(world, "FinishEndlessPanel", parent, look, frame);
  AddFixedTitle(world, frame, look);
  // Left empty here and stored, so the panel can write its message later.
  panel->messageText.Reset(AddMessage(world, frame, look));
  LocalizedLabel::BindLabelOf(
      AddButton(world, "OkButton", frame, kSingleButtonAt, ConfirmButton(look), "OK", panel,
                "Close", look),
      "/Common/OkText");
  return panel;
}

}  // namespace tov
