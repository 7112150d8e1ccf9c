/*
 * Replaces the level-flow scene's bare HUD with the real built tree and lets tests click its
 * buttons by name. The old HUD is destroyed and a frame run before the new one is built under the
 * same parent.
 */
#include "tests/game/screens/game_ui_fixture.h"

#include "game/screens/panel_manager.h"

namespace tov::test {

void GameUIFixture::SetUp() {
  LevelFlowFixture::SetUp();
  Transform* panels = hud->transform()->parent();
  world.Destroy(hud->gameObject());
  Step();
  hud = BuildGameUI(world, panels);
  world.FinishBuilding(hud->gameObject());
  PanelManager::Instance->Init();  // initialises the new panel, which takes GameUI::Instance
  ASSERT_EQ(GameUI::Instance.get(), hud);
}

Button* GameUIFixture::ButtonNamed(const std::string& button) const {
  // Inactive buttons are searched too, so a hidden one is still found; Press is what insists on it
  // being enabled.
  for (Button* b : hud->gameObject()->GetComponentsInChildren<Button>(true))
    if (b->gameObject()->name == button) return b;
  return nullptr;
}

void GameUIFixture::Press(const std::string& button) {
  Button* b = ButtonNamed(button);
  ASSERT_NE(b, nullptr) << button;
  ASSERT_TRUE(b->isActiveAndEnabled()) << button << " is not on screen";
  ASSERT_TRUE(b->Click()) << button;
}

}  // namespace tov::test
