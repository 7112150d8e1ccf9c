// The panel manager initialises each panel once: the editor list, then its
// children in order, reporting a child that is no panel.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/screens/screens_fixture.h"

namespace tov::test {
namespace {

using ::testing::ElementsAre;

// The object is switched off before the panel is attached, so the panel is never active while it
// is being built. It gets no animator, which is why the test later expects an empty ani.
CountingPanel* MakePanel(World& world, const char* name, Transform* parent) {
  GameObject* go = world.CreateForBuilding(name, parent);
  go->SetActive(false);
  return go->AddComponent<CountingPanel>();
}

TEST(PanelManager, InitialisesTheEditorListThenEachChildExactlyOnce) {
  Log::ClearMemory();
  World world;
  GameObject* elsewhere = world.CreateForBuilding("Elsewhere", nullptr);
  CountingPanel* listed = MakePanel(world, "Listed", elsewhere->transform());
  GameObject* root = world.CreateForBuilding("Panels", nullptr);
  // This panel is reachable both ways, through the list and as a child of the manager's object, so
  // it is the one that would be initialised twice if the manager did not skip what it already
  // knows.
  CountingPanel* both = MakePanel(world, "ListedChild", root->transform());
  world.CreateForBuilding("Decoration", root->transform());  // no panel on it
  CountingPanel* child = MakePanel(world, "Child", root->transform());
  auto* manager = root->AddComponent<PanelManager>();
  // The empty third reference keeps its slot. The one unlisted child is appended after it, so the
  // indices become 0 listed, 1 both, 2 null and 3 child.
  manager->panels = {Ref<Panel>(listed), Ref<Panel>(both), Ref<Panel>()};
  // The listed panel lives under a separate root, which needs its own finishing. It goes first, so
  // the panel is complete before the manager's object is finished.
  world.FinishBuilding(elsewhere);
  world.FinishBuilding(root);
  world.StepFrames(3, Screens::kFrame);
  manager->Init();  // a second run changes nothing

  EXPECT_EQ(PanelManager::Instance.get(), manager);
  for (CountingPanel* p : {listed, both, child}) {
    SCOPED_TRACE(p->name());
    EXPECT_EQ(p->postInits, 1);
    EXPECT_EQ(p->ani.get(), nullptr);
    EXPECT_EQ(p->_transform.get(), p->transform());
  }
  std::vector<Panel*> order;
  for (int i = 0; i < 4; ++i) order.push_back(manager->GetPanel(i));
  EXPECT_THAT(order, ElementsAre(listed, both, nullptr, child));
  // Four slots exist, so 4 is the first index past the end. Both it and a negative index answer
  // null.
  EXPECT_EQ(manager->GetPanel(4), nullptr);
  EXPECT_EQ(manager->GetPanel(-1), nullptr);
  EXPECT_TRUE(Log::Contains("panel manager child 'Decoration' has no Panel"));
}

TEST(PanelManager, EveryGeneralPanelKnowsItsInstanceAndAnimatorAfterTheSceneStarts) {
  Screens s;
  EXPECT_EQ(MessagePanel::Instance.get(), s.message);
  EXPECT_EQ(QuitPanel::Instance.get(), s.quit);
  EXPECT_EQ(UINoInternetPanel::instance.get(), s.noInternet);
  EXPECT_EQ(GameUI::Instance.get(), s.hud);
  EXPECT_EQ(BackButtonController::Instance.get(), s.back);
  // The HUD is not in this list because the fixture builds it without an animator.
  for (Panel* p : std::initializer_list<Panel*>{s.message, s.quit, s.noInternet}) {
    SCOPED_TRACE(p->name());
    ASSERT_NE(p->ani.get(), nullptr);
    EXPECT_NE(p->ani->controller(), nullptr);
    EXPECT_FALSE(Screens::Open(p));
  }
  EXPECT_EQ(s.panelA->postInits, 1);
  // The fixture fills in no list, so the six are the children of the manager's object: the HUD,
  // the message, quit and no-internet panels, and the two counting panels.
  EXPECT_EQ(s.manager->panels.size(), 6u);
}

}  // namespace
}  // namespace tov::test
