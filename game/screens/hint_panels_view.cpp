#include "game/screens/hint_panels_view.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/feedback/localization.h"

namespace tov {
namespace {

using L = HintPanelLayout;

RectTransform* Place(World& world, const char* name, Transform* parent, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 position) {
  auto* rect = world.CreateForBuilding(name, parent)->AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->sizeDelta = size;
  rect->anchoredPosition = position;
  return rect;
}

Image* Picture(World& world, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
               glm::vec2 position, const std::string& sprite) {
  Image* image =
      Place(world, name, parent, anchor, size, position)->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  image->preserveAspect = true;
  image->raycastTarget = false;
  return image;
}

Text* Label(World& world, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 size,
            glm::vec2 position, float fontSize, const glm::vec4& colour, const std::string& text) {
  Text* label =
      Place(world, name, parent, anchor, size, position)->gameObject()->AddComponent<Text>();
  label->fontSize = fontSize;
  label->color = colour;
  label->raycastTarget = false;
  label->SetText(text);
  return label;
}

// A button whose click calls a registered operation of the panel.
Button* PanelButton(World& world, const char* name, Transform* parent, glm::vec2 anchor,
                    glm::vec2 size, glm::vec2 position, const std::string& sprite, Panel* panel,
                    const char* method) {
  RectTransform* rect = Place(world, name, parent, anchor, size, position);
  Image* image = rect->gameObject()->AddComponent<Image>();
  image->SetSprite(sprite);
  image->type = Image::Type::Sliced;
  Button* button = rect->gameObject()->AddComponent<Button>();
  button->targetGraphic.Reset(image);
  button->onClick.persistentCalls.push_back(
      PersistentCall{Ref<GameObject>(panel->gameObject()), panel->TypeName(), method});
  return button;
}

// The full-screen root (inactive, with its animator), the dim that takes
// every tap, the frame and the bulb on its top edge; returns the frame.
template <class P>
P* HintFrame(World& world, const char* name, Transform* parent, const PanelLook& look,
             Transform*& frame) {
  auto* root = world.CreateForBuilding(name, parent)->AddComponent<RectTransform>();
  root->StretchToParent();
  GameObject* go = root->gameObject();
  go->SetActive(false);
  go->AddComponent<CanvasGroup>();
  AddPanelAnimator(go);
  P* panel = go->AddComponent<P>();
  auto* dim = world.CreateForBuilding("Dim", root->transform())->AddComponent<RectTransform>();
  dim->StretchToParent();
  dim->gameObject()->AddComponent<Image>()->color = look.dimColour;
  RectTransform* box =
      Place(world, "Frame", root->transform(), {0.5f, 0.5f}, L::kFrameSize, {0, 0});
  Image* image = box->gameObject()->AddComponent<Image>();
  image->SetSprite(look.frameSprite);
  image->type = Image::Type::Sliced;
  image->color = look.frameColour;
  frame = box->transform();
  Picture(world, "Bulb", frame, {0.5f, 1.0f}, glm::vec2(L::kBulbSize), {0.0f, 20.0f}, "hint");
  return panel;
}

Text* Title(World& world, Transform* frame, const PanelLook& look, const char* key,
            const char* fallback) {
  return Label(world, "Title", frame, {0.5f, 1.0f}, {L::kFrameSize.x - 80.0f, 110.0f},
               {0.0f, -150.0f}, PanelLayout::kTitleSize, look.titleColour,
               Localization::Get(key, fallback));
}

constexpr glm::vec2 kMiddleBox{L::kFrameSize.x - 100.0f, 300.0f};
constexpr glm::vec2 kMiddleAt{0.0f, 0.0f};
constexpr glm::vec2 kBottomButtonAt{0.0f, 120.0f};

}  // namespace

HintPanel* BuildHintPanel(World& world, Transform* parent, const PanelLook& look) {
  Transform* frame = nullptr;
  auto* panel = HintFrame<HintPanel>(world, "HintPanel", parent, look, frame);
  Title(world, frame, look, "/Hint/Tips", "Tip");
  panel->messageText.Reset(Label(world, "Message", frame, {0.5f, 0.5f}, kMiddleBox, kMiddleAt,
                                 PanelLayout::kMessageSize, look.textColour, ""));
  Image* picture = Picture(world, "Picture", frame, {0.5f, 0.5f}, L::kPictureBox, kMiddleAt, "");
  picture->gameObject()->SetActive(false);
  panel->hintImg.Reset(picture);
  Button* ok = PanelButton(world, "OkButton", frame, {0.5f, 0.0f}, PanelLayout::kButtonSize,
                           kBottomButtonAt, look.confirmSprite, panel, "Close");
  Label(world, "Label", ok->transform(), {0.5f, 0.5f}, PanelLayout::kButtonSize,
        {0.0f, PanelLayout::kLabelLift}, PanelLayout::kLabelSize, look.labelColour,
        Localization::Get("/Common/OkText", "OK"));
  return panel;
}

OverHintPanel* BuildOverHintPanel(World& world, Transform* parent, const PanelLook& look) {
  Transform* frame = nullptr;
  auto* panel = HintFrame<OverHintPanel>(world, "OverHintPanel", parent, look, frame);
  Title(world, frame, look, "/Hint/NeedSomeHelp", "Need some help?");
  Label(world, "Message", frame, {0.5f, 0.5f}, kMiddleBox, kMiddleAt, PanelLayout::kMessageSize,
        look.textColour,
        Localization::Get("/Hint/WatchForHint",
                          "No hints left! Watch a short video for this level's hint."));
  Button* close = PanelButton(world, "CloseButton", frame, {1.0f, 1.0f}, glm::vec2(L::kCloseSize),
                              {-12.0f, -12.0f}, "", panel, "Close");
  close->targetGraphic->color = glm::vec4(0.0f);  // the picture below is the face
  Picture(world, "Cross", close->transform(), {0.5f, 0.5f}, glm::vec2(L::kCloseSize), {0, 0},
          "close");
  Button* offer = PanelButton(world, "WatchAdsButton", frame, {0.5f, 0.0f}, L::kOfferButton,
                              kBottomButtonAt, look.offerSprite, panel, "WatchAds");
  Picture(world, "Video", offer->transform(), {0.0f, 0.5f}, {96.0f, 96.0f},
          {80.0f, PanelLayout::kLabelLift}, "play");
  Label(world, "Label", offer->transform(), {0.5f, 0.5f}, L::kOfferButton - glm::vec2(120.0f, 0.0f),
        {50.0f, PanelLayout::kLabelLift}, PanelLayout::kLabelSize, look.labelColour,
        Localization::Get("/Hint/ShowAHint", "Show a hint"));
  return panel;
}

}  // namespace tov
