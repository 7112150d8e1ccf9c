/*
 * Feeds hand-built SDL events to the mapper and checks what the world's input state shows
 * afterwards. The events are plain structs handed straight to Handle, so no SDL window or
 * subsystem is needed. Each test sends events through its own Fixture and then calls Frame()
 * before reading touches, buttons or keys, since phases such as Began and Ended describe the step
 * just taken. Pause, resize and quit need no step: they come back at once as the outcome of Send.
 */
#include "platform/sdl/sdl_event_mapper.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input_state.h"

namespace tov {
namespace {

using sdl::EventOutcome;
using sdl::SdlEventMapper;
using sdl::ViewGeometry;

// A high-DPI window: 540 × 960 points, 1080 × 1920 pixels.
const ViewGeometry kView{{540, 960}, {1080, 1920}};

// x and y are window points counted from the top left, as SDL reports them, not pixels. Passing
// SDL_TOUCH_MOUSEID as which makes the event look like the mouse copy SDL produces from a finger.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.which = which;
  return e;
}

// Unlike the mouse, a finger's x and y are fractions of the window, 0 to 1 from the top left. The
// touch device is fixed, so only the finger id tells two fingers apart.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

struct Fixture {
  World world;
  SdlEventMapper mapper;
  // Must stay below world: members are initialised in declaration order, and this reads the system
  // out of the finished world.
  InputState& in = *world.GetSystem<InputState>();
  EventOutcome Send(const SDL_Event& e) { return mapper.Handle(e, world, kView); }
  void Frame() { world.Step(1.0f / 60.0f); }
};

TEST(SdlEventMapper, AMouseDragIsOneTouchWithItsPhases) {
  Fixture f;
  f.Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  f.Frame();
  ASSERT_EQ(f.in.touchCount(), 1);
  const Touch* t = f.in.FindTouch(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Began);
  // The view has two pixels to a point, so (100, 200) becomes (200, 400) from the top, and
  // flipping y gives 1920 - 400 = 1520.
  EXPECT_EQ(t->position, glm::vec2(200, 1520));  // pixels, y up
  EXPECT_TRUE(f.in.GetMouseButtonDown(0));

  f.Send(MouseMotion(130, 180));
  f.Send(MouseMotion(150, 170));
  f.Frame();
  t = f.in.FindTouch(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->phase, TouchPhase::Moved);
  EXPECT_EQ(t->position, glm::vec2(300, 1580));
  // Two motions in one frame merge into a single move measured from the last frame: (300, 1580) -
  // (200, 1520).
  EXPECT_EQ(t->deltaPosition, glm::vec2(100, 60));

  f.Frame();
  EXPECT_EQ(f.in.FindTouch(0)->phase, TouchPhase::Stationary);

  f.Send(MouseButton(SDL_MOUSEBUTTONUP, 150, 170));
  f.Frame();
  // A lifted touch is still listed for one frame as Ended, and is gone after the next.
  ASSERT_EQ(f.in.touchCount(), 1);
  EXPECT_EQ(f.in.FindTouch(0)->phase, TouchPhase::Ended);
  EXPECT_TRUE(f.in.GetMouseButtonUp(0));
  f.Frame();
  EXPECT_EQ(f.in.touchCount(), 0);

  // Moving without the button moves the pointer only.
  f.Send(MouseMotion(10, 10));
  f.Frame();
  EXPECT_EQ(f.in.touchCount(), 0);
  EXPECT_EQ(f.in.mousePosition(), glm::vec2(20, 1900));
}

TEST(SdlEventMapper, OtherButtonsDoNotTouch) {
  Fixture f;
  f.Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT));
  f.Frame();
  EXPECT_EQ(f.in.touchCount(), 0);
  // The right button is 1 in the engine's numbering, although SDL's own constant for it is 3.
  EXPECT_TRUE(f.in.GetMouseButton(1));
  f.Send(MouseButton(SDL_MOUSEBUTTONUP, 100, 200, SDL_BUTTON_RIGHT));
  f.Frame();
  EXPECT_FALSE(f.in.GetMouseButton(1));
}

TEST(SdlEventMapper, FingersTakeTheLowestFreeIdsAndTheirMouseCopiesAreIgnored) {
  Fixture f;
  f.Send(FingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  // The same spot as finger 77, given in points: 0.5 * 540 = 270 and 0.25 * 960 = 240. If the
  // mapper took it, the count below would be 3.
  f.Send(MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  f.Send(FingerEvent(SDL_FINGERDOWN, 78, 0.1f, 0.9f));
  f.Frame();
  ASSERT_EQ(f.in.touchCount(), 2);
  ASSERT_NE(f.in.FindTouch(0), nullptr);
  ASSERT_NE(f.in.FindTouch(1), nullptr);
  EXPECT_EQ(f.in.FindTouch(0)->position, glm::vec2(540, 1440));
  // 1920 - 0.9 * 1920 = 192, compared with a tolerance because 0.9 has no exact float value.
  EXPECT_NEAR(f.in.FindTouch(1)->position.y, 192.0f, 1e-3f);

  // The first finger lifts; a mouse drag now takes the free id 0.
  f.Send(FingerEvent(SDL_FINGERUP, 77, 0.5f, 0.25f));
  f.Frame();
  // The first step reports the lifted finger as Ended; the second drops it, which leaves id 0
  // free.
  f.Frame();
  f.Send(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
  f.Send(FingerEvent(SDL_FINGERMOTION, 78, 0.2f, 0.9f));
  f.Frame();
  ASSERT_EQ(f.in.touchCount(), 2);
  EXPECT_EQ(f.in.FindTouch(0)->phase, TouchPhase::Began);
  EXPECT_EQ(f.in.FindTouch(1)->phase, TouchPhase::Moved);
}

TEST(SdlEventMapper, KeysMapToEngineKeysWithEscapeAsTheBackKey) {
  const struct {
    SDL_Keycode sdl;
    Key key;
  } cases[] = {{SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},
               {SDLK_F1, Key::F1},         {SDLK_F5, Key::F5},
               {SDLK_a, Key::A},           {SDLK_7, Key::Alpha7},
               {SDLK_SPACE, Key::Space},   {SDLK_LEFT, Key::LeftArrow},
               {SDLK_CAPSLOCK, Key::None}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(KeyName(c.key)));
    EXPECT_EQ(SdlEventMapper::KeyFromSdl(c.sdl), c.key);
    // A key without an engine counterpart has no state to query, so only the mapping is checked.
    if (c.key == Key::None) continue;
    // A new world for each row, so the second key mapped to Escape does not start with state left
    // by the first.
    Fixture f;
    f.Send(KeyEvent(SDL_KEYDOWN, c.sdl));
    f.Frame();
    EXPECT_TRUE(f.in.GetKeyDown(c.key));
    f.Send(KeyEvent(SDL_KEYDOWN, c.sdl, 1));  // auto-repeat: no new press
    f.Frame();
    EXPECT_FALSE(f.in.GetKeyDown(c.key));
    EXPECT_TRUE(f.in.GetKey(c.key));
    f.Send(KeyEvent(SDL_KEYUP, c.sdl));
    f.Frame();
    EXPECT_TRUE(f.in.GetKeyUp(c.key));
  }
}

// Keeps the whole sequence of calls, so a repeated pause or resume shows up as an extra element.
struct PauseProbe : Component {
  std::vector<bool> calls;
  void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST(SdlEventMapper, FocusLossAndMinimisePauseOnceAndResumeWhenBothAreBack) {
  Fixture f;
  auto* probe = f.world.CreateGameObject("Probe")->AddComponent<PauseProbe>();
  f.Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  f.Frame();
  ASSERT_EQ(f.in.touchCount(), 1);

  EXPECT_EQ(f.Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), EventOutcome::PauseChanged);
  EXPECT_TRUE(f.mapper.paused());
  // Already paused by the focus loss, so the second reason changes nothing and the probe is not
  // called again.
  EXPECT_EQ(f.Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)), EventOutcome::None);
  EXPECT_EQ(probe->calls, std::vector<bool>({true}));
  // The held touch is cancelled, and nothing is taken while paused.
  f.Frame();
  ASSERT_EQ(f.in.touchCount(), 1);
  EXPECT_EQ(f.in.FindTouch(0)->phase, TouchPhase::Canceled);
  f.Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  f.Frame();
  EXPECT_EQ(f.in.touchCount(), 0);

  EXPECT_EQ(f.Send(WindowEvent(SDL_WINDOWEVENT_RESTORED)), EventOutcome::None);
  // The window is restored but still lacks focus; one remaining reason is enough to stay paused.
  EXPECT_TRUE(f.mapper.paused());
  EXPECT_EQ(f.Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), EventOutcome::PauseChanged);
  EXPECT_FALSE(f.mapper.paused());
  EXPECT_EQ(probe->calls, std::vector<bool>({true, false}));

  // After the pause the mouse starts a fresh touch.
  f.Send(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  f.Frame();
  ASSERT_EQ(f.in.touchCount(), 1);
  EXPECT_EQ(f.in.FindTouch(0)->phase, TouchPhase::Began);
}

TEST(SdlEventMapper, WindowCloseQuitsAndResizeIsReported) {
  Fixture f;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(f.Send(quit), EventOutcome::Quit);
  EXPECT_EQ(f.Send(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), EventOutcome::Resized);
}

}  // namespace
}  // namespace tov
