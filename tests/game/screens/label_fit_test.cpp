// Labels shrink until their text fits their box: one line for buttons, two
// for the wheel's lanes, and nothing changes where no measure is installed.
#include "game/screens/label_fit.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tov {
namespace {

// Every character is half the font size wide, a line 1.2 font sizes tall.
glm::vec2 FakeMeasure(const Text& t, float, float fontSize) {
  return {0.5f * fontSize * static_cast<float>(t.text.size()), 1.2f * fontSize};
}

struct Label {
  explicit Label(World& world, glm::vec2 box, int maxLines) {
    GameObject* go = world.CreateGameObject("Label");
    go->AddComponent<RectTransform>()->sizeDelta = box;
    text = go->AddComponent<Text>();
    text->fontSize = 40.0f;
    fit = FitLabel(text, maxLines, 20.0f);
  }
  Text* text = nullptr;
  LabelFit* fit = nullptr;
};

TEST(LabelFit, ShrinksTheFontUntilTheTextFitsItsBox) {
  World world;
  Label button(world, {200.0f, 60.0f}, 1);
  button.text->SetText("Twelve chars");  // 12 × 20 = 240 wide at 40
  button.fit->Fit();
  EXPECT_FLOAT_EQ(button.text->fontSize, 40.0f) << "no measure, nothing to go by";

  Text::SetMeasure(FakeMeasure);
  button.fit->Fit();
  EXPECT_FLOAT_EQ(button.text->fontSize, 32.0f)
      << "the largest even size at which 12 chars fit 200";
  button.text->SetText("Short");
  button.fit->Fit();
  EXPECT_FLOAT_EQ(button.text->fontSize, 40.0f) << "a new text starts from the largest again";
  button.text->SetText(std::string(60, 'x'));
  button.fit->Fit();
  EXPECT_FLOAT_EQ(button.text->fontSize, 20.0f) << "never below the smallest";

  Label lane(world, {190.0f, 96.0f}, 2);
  lane.text->SetText("Free hero");  // 9 chars: 180 wide at 40, one line
  lane.fit->Fit();
  EXPECT_FLOAT_EQ(lane.text->fontSize, 40.0f);
  lane.text->SetText("Besplatnyy geroy");  // two lines, each word inside the box
  lane.fit->Fit();
  EXPECT_LE(0.5f * lane.text->fontSize * 10.0f, 190.0f) << "the longest word on one line";
  EXPECT_LE(2.0f * 1.2f * lane.text->fontSize, 96.0f) << "two lines in the height";
  EXPECT_GT(lane.text->fontSize, 30.0f) << "two lines, not one tiny one";
  Text::SetMeasure(nullptr);
}

}  // namespace
}  // namespace tov
