/*
 * Builds the home screen on top of the level flow scene and gives the tests taps and lookups by
 * path. SetUp runs the base fixture first, since the world and the manager come from it, then
 * fixes the clock, texts, level source and screen size before the screen is built, and initialises
 * the screen once its canvas is finished. TearDown undoes this in reverse, taking the clock out
 * before the base is torn down.
 */
#include "tests/game/screens/home_fixture.h"

#include <memory>

#include "engine/core/app_clock.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/scene/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/feedback/localization.h"
#include "game/screens/home_view.h"

namespace tov::test {

// The result of FromFields is dereferenced unchecked, so the fields must form a real date and
// time.
DateTime At(int year, int month, int day, int hour, int minute, int second, int ms) {
  return *DateTime::FromFields(year, month, day, hour, minute, second, ms);
}

void HomeFixture::SetUp() {
  LevelFlowFixture::SetUp();
  auto manual = std::make_unique<ManualClock>(At(2026, 3, 14, 12, 0, 0));
  // AppClock takes over the clock on the next line; this plain pointer only lets the tests move
  // the time.
  clock = manual.get();
  AppClock::Set(std::move(manual));
  Localization::SetEntries({{"Common/LevelText", "Level"},
                            {"Common/RandomLevel", "Random level"},
                            {"Common/MessageText", "Message"},
                            {"Message/ComingSoonText", "Coming soon!"}});
  manager->levelSource = [](const std::string&) { return Resources::Load("Mode0/Level 1"); };
  world.GetSystem<ScreenState>()->SetResolution(1080, 1920);

  GameObject* canvas = world.CreateForBuilding("Canvas", nullptr);
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<Canvas>();
  home = BuildHome(world, canvas->transform());
  world.FinishBuilding(canvas);
  home->PostInit();
  crowd = AddCrowd(1);
  Step();
}

void HomeFixture::TearDown() {
  AppClock::Set(nullptr);
  LevelFlowFixture::TearDown();
}

void HomeFixture::TapAt(glm::vec2 point) {
  InputState* input = world.GetSystem<InputState>();
  input->BeginTouch(0, point);
  Step();
  input->EndTouch(0, point);
  Step();
}

GameObject* HomeFixture::Find(const std::string& path) const {
  Transform* t = home->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}

glm::vec2 HomeFixture::CentreOf(const std::string& path) const {
  GameObject* go = Find(path);
  // An unknown path gives a default Rect rather than a null access, so check that the object
  // exists when the point matters.
  const Rect r = go ? go->GetComponent<RectTransform>()->screenRect() : Rect{};
  return {r.xMin() + r.width / 2.0f, r.yMin() + r.height / 2.0f};
}

}  // namespace tov::test
