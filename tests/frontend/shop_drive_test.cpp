// The shop played as a player plays it, through the real scenes with a drive
// script: from the pause into the shop, a skin bought and another chosen,
// back through the pause and home, and the next run's crowd wears it.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "frontend/drive_script.h"
#include "frontend/drive_session.h"
#include "frontend/drive_status.h"
#include "frontend/game_app.h"
#include "game/economy/pref_info.h"
#include "game/economy/skin_catalogue.h"
#include "game/run/player_controller.h"

namespace tov::frontend {
namespace {

// The colour the crowd's hero models are drawn in.
std::vector<glm::vec4> CrowdColours() {
  std::vector<glm::vec4> out;
  if (PlayerController* crowd = PlayerController::Instance.get())
    for (const Ref<PlayerCharacter>& member : crowd->listCharacters)
      if (member)
        for (const MeshRenderer* r :
             member->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
          if (r->mesh == render::MeshKind::Hero) out.push_back(r->color);
  return out;
}

TEST(ShopDrive, PauseShopBuySelectAndTheNextRunWearsTheSkin) {
  const ItemList& list = ItemList::Shipped();
  ASSERT_GE(list.skinList.size(), 3u);
  const Item& bought = list.skinList[1];
  const Item& owned = list.skinList[2];
  DriveSession session;
  DriveSessionOptions options;
  options.clock = *DateTime::FromFields(2026, 12, 24, 18, 30, 0);
  options.prepareStore = [&](const DateTime&) {
    PrefInfo::SetCoin(bought.price);
    PrefInfo::SetUnlocked(2, true, 0);
  };
  std::string error;
  ASSERT_TRUE(session.Open(std::move(options), error)) << error;
  const DriveScript script = DriveScriptParser::Parse(
      "bot idle\n"
      "until Home 20\n"
      "wait 1\n"
      "tap-at 540 1100\n"
      "until GameUI 2\n"
      "wait 1\n"
      "tap PauseButton\n"
      "until PausePanel 3\n"
      "tap PausePanel/Frame/ShopButton\n"
      "until ShopPanel 3\n"
      "wait 0.5\n"
      // Skin 1 bought with every coin, then skin 2 (owned) chosen, then 1 again.
      "tap Slot1/Button/BuyButton\n"
      "wait 0.2\n"
      "tap Slot2/Button\n"
      "wait 0.2\n"
      "tap Slot1/Button/BuyButton\n"
      "wait 0.2\n"
      "tap ShopPanel/Content/CloseButton\n"
      "until PausePanel 3\n"
      "tap PausePanel/Frame/HomeButton\n"
      "until Home 20\n"
      "wait 1\n"
      "tap-at 540 1100\n"
      "until GameUI 2\n"
      "wait 1\n");
  ASSERT_TRUE(script.ok()) << script.error;
  std::string log;
  const bool ran =
      session.runner().Run(script, [&](const std::string& line) { log += line + "\n"; });
  ASSERT_TRUE(ran) << session.runner().failure() << "\n" << log;
  EXPECT_EQ(PrefInfo::GetCoin(), 0);
  EXPECT_TRUE(PrefInfo::IsUnlocked(1, 0));
  EXPECT_EQ(PrefInfo::GetCurrentSkin(0), 1);
  const std::vector<glm::vec4> colours = CrowdColours();
  ASSERT_FALSE(colours.empty());
  for (const glm::vec4& c : colours) {
    EXPECT_EQ(c, bought.look.color);
    EXPECT_NE(c, owned.look.color);
  }
}

}  // namespace
}  // namespace tov::frontend
