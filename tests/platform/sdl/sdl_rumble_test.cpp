#include "platform/sdl/sdl_rumble.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tov {
namespace {

// A game controller made by SDL itself, which records what it is asked to rumble.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    d.naxes = 6;
    d.nbuttons = 15;
    d.name = "test pad";
    d.userdata = this;
    d.Rumble = [](void* self, Uint16 low, Uint16 high) {
      auto* pad = static_cast<VirtualPad*>(self);
      if (low != 0 || high != 0) {
        pad->lastLow = low;
        pad->lastHigh = high;
        ++pad->pulses;
      }
      return 0;
    };
    index_ = SDL_JoystickAttachVirtualEx(&d);
  }
  ~VirtualPad() {
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
  }
  bool attached() const { return index_ >= 0; }

  std::atomic<int> pulses{0};
  std::atomic<int> lastLow{0}, lastHigh{0};

 private:
  int index_ = -1;
};

TEST(SdlRumbleTest, WithoutAControllerPulsesGoNowhere) {
  sdl::SdlRumble rumble;
  EXPECT_FALSE(rumble.HasController());
  rumble.LightImpact();
  rumble.MediumImpact();
  rumble.Pattern({0, 50, 50, 50}, 0);
  rumble.Cancel();
  EXPECT_EQ(rumble.pulsesSent(), 0);
}

TEST(SdlRumbleTest, TapsAndPatternsRumbleAConnectedController) {
  VirtualPad pad;
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  sdl::SdlRumble rumble;
  ASSERT_TRUE(rumble.HasController());
  rumble.LightImpact();
  EXPECT_EQ(pad.pulses, 1);
  EXPECT_EQ(pad.lastLow, sdl::SdlRumble::kLight.low);
  rumble.MediumImpact();
  EXPECT_EQ(pad.pulses, 2);
  EXPECT_GT(pad.lastHigh, sdl::SdlRumble::kLight.high) << "a win taps harder";
  EXPECT_EQ(rumble.pulsesSent(), 2);

  // A pattern of two "on" stretches played once: two more pulses, on the
  // timer thread; the wait only bounds a machine that is very slow.
  rumble.Pattern({1, 10, 10, 10}, -1);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (pad.pulses < 4 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(pad.pulses, 4);
  rumble.Cancel();
}

}  // namespace
}  // namespace tov
