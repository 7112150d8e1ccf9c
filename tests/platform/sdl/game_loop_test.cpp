#include "platform/sdl/game_loop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "tests/platform/sdl/render_context_fixture.h"

namespace tov {
namespace {

using testing::SceneRenderFixture;

struct PauseProbe : Component {
  std::vector<bool> calls;
  int updates = 0;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
  void Update() override { ++updates; }
};

void Push(Uint8 windowEvent) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = windowEvent;
  SDL_PushEvent(&e);
}

// Runs loop frames with the other GL tests' context put back afterwards.
struct LoopFixture {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  World world;
  PauseProbe* probe = world.CreateGameObject("Probe")->AddComponent<PauseProbe>();
  sdl::GameLoop loop{SceneRenderFixture::Get().Context(), world};
  LoopFixture() { SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); }
  ~LoopFixture() {
    if (window != nullptr) SDL_GL_MakeCurrent(window, context);
  }
};

TEST(GameLoop, FocusLossStopsTheWorldAndDeliversPauseAndResume) {
  TOV_REQUIRE_SCENE_GL();
  LoopFixture f;
  f.loop.Frame(0.02f);
  const int before = f.probe->updates;
  EXPECT_GT(before, 0);

  Push(SDL_WINDOWEVENT_FOCUS_LOST);
  f.loop.Frame(0.02f);
  f.loop.Frame(0.02f);
  EXPECT_EQ(f.probe->calls, std::vector<bool>({true}));
  EXPECT_EQ(f.probe->updates, before) << "the world stepped while paused";

  Push(SDL_WINDOWEVENT_FOCUS_GAINED);
  f.loop.Frame(0.02f);
  EXPECT_EQ(f.probe->calls, std::vector<bool>({true, false}));
  EXPECT_EQ(f.probe->updates, before + 1);
}

TEST(GameLoop, AClickBecomesATouchOfTheWorldAndTheScreenIsTheDrawableSize) {
  TOV_REQUIRE_SCENE_GL();
  LoopFixture f;
  const glm::ivec2 drawable = SceneRenderFixture::Get().Context().Window().DrawableSize();
  EXPECT_EQ(f.world.GetSystem<ScreenState>()->width(), drawable.x);
  EXPECT_EQ(f.world.GetSystem<ScreenState>()->height(), drawable.y);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 10;
  e.button.y = 20;
  SDL_PushEvent(&e);
  f.loop.Frame(0.02f);
  const InputState& in = *f.world.GetSystem<InputState>();
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
}

TEST(GameLoop, BeforeStepCanEndTheLoop) {
  TOV_REQUIRE_SCENE_GL();
  LoopFixture f;
  int frames = 0;
  f.loop.beforeStep = [&](World&) { return ++frames < 3; };
  EXPECT_EQ(f.loop.Run(), 2);
  EXPECT_TRUE(f.loop.quitRequested());
}

}  // namespace
}  // namespace tov
