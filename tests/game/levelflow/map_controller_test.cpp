/*
 * Drives a MapController over two slots that each refer to a source map. ActiveMap switches the
 * current slot off and the requested one on; a slot copies its map when first shown and uses that
 * copy again later. The tests read the slots' children to see what exists and what is active.
 */
#include "game/levelflow/map_controller.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace tov {
namespace {

struct Switcher {
  World world;
  MapController* controller = nullptr;
  std::vector<MapObj*> slots;
  Switcher() {
    GameObject* maps = world.CreateForBuilding("Maps", nullptr);
    // The source maps sit under an inactive parent and stay out of the scene, while their copies
    // hang under the slots, where they can be active.
    maps->SetActive(false);
    GameObject* root = world.CreateForBuilding("MapController", nullptr);
    controller = root->AddComponent<MapController>();
    for (const char* name : {"Meadow", "Beach"}) {
      GameObject* map = world.CreateForBuilding(name, maps->transform());
      world.CreateForBuilding("Track", map->transform());
      GameObject* slot = world.CreateForBuilding(std::string("Slot ") + name, root->transform());
      auto* obj = slot->AddComponent<MapObj>();
      obj->thisMap.Reset(map);
      // The position in this list is the number ActiveMap takes: 0 is Meadow, 1 is Beach.
      controller->listMaps.emplace_back(obj);
      slots.push_back(obj);
    }
    // References and list are filled in before building is finished, so whatever runs then finds
    // them set.
    world.FinishBuilding(maps);
    world.FinishBuilding(root);
    world.Step(0.02f);
  }
  // Gives the slot's copy whether active or not, and null while none has been made.
  GameObject* Shown(int slot) {
    Transform* t = slots[static_cast<size_t>(slot)]->transform();
    return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
  }
};

TEST(MapController, ShowsOneMapAtATimeMakingEachCopyOnce) {
  Switcher s;
  EXPECT_EQ(MapController::Instance.get(), s.controller);
  EXPECT_EQ(s.Shown(0), nullptr) << "no copy before a slot is first shown";

  s.controller->ActiveMap(0);
  ASSERT_NE(s.Shown(0), nullptr);
  EXPECT_TRUE(s.Shown(0)->activeInHierarchy());
  EXPECT_NE(s.Shown(0)->transform()->Find("Track"), nullptr) << "a copy of the map";
  EXPECT_EQ(s.Shown(1), nullptr);

  s.controller->ActiveMap(1);
  EXPECT_EQ(s.controller->currentMap, 1);
  EXPECT_FALSE(s.Shown(0)->activeSelf());
  ASSERT_NE(s.Shown(1), nullptr);
  EXPECT_TRUE(s.Shown(1)->activeInHierarchy());

  GameObject* first = s.Shown(0);
  s.controller->ActiveMap(0);
  EXPECT_EQ(s.Shown(0), first) << "the same copy again";
  EXPECT_EQ(s.slots[0]->transform()->childCount(), 1);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(s.Shown(1)->activeSelf());

  // A number past the list switches the current map off and nothing on.
  s.controller->ActiveMap(7);
  EXPECT_EQ(s.controller->currentMap, 7);
  EXPECT_FALSE(first->activeSelf());
  // The current number is still 7, which has no slot to switch off, and the change must work all
  // the same.
  s.controller->ActiveMap(1);
  EXPECT_TRUE(s.Shown(1)->activeSelf());
}

TEST(MapController, DeactiveBeforeTheFirstShowDoesNothing) {
  Switcher s;
  s.slots[1]->Deactive();
  EXPECT_FALSE(s.slots[1]->isInit);
  EXPECT_EQ(s.Shown(1), nullptr);
}

}  // namespace
}  // namespace tov
