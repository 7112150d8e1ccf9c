/*
 * Opens a hidden window through SdlWindow::Open and checks its sizes and OpenGL context, then
 * checks that a bad size and a failed function lookup are refused with a reason in the error
 * string.
 */
#include "platform/sdl/sdl_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tov {
namespace {

TEST(SdlWindow, OpensAPortraitWindowWithACoreContext) {
  // The final 0 keeps a driver already set in the environment; offscreen is only the fallback.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  sdl::WindowOptions options;
  options.hidden = true;
  std::string error;
  auto window = sdl::SdlWindow::Open(options, error);
  ASSERT_NE(window, nullptr) << error;
  EXPECT_EQ(window->WindowSize(), glm::ivec2(540, 960));
  EXPECT_GE(window->DrawableSize().x, 540);
  EXPECT_GE(window->DrawableSize().y, 960);
  EXPECT_NE(window->ContextDescription().find("OpenGL"), std::string::npos);
  EXPECT_NE(window->Gl().DrawElementsInstanced, nullptr);
}

TEST(SdlWindow, RefusesImpossibleSizes) {
  sdl::WindowOptions options;
  // The height keeps its default, hence 960 in the expected message.
  options.width = -3;
  std::string error;
  EXPECT_EQ(sdl::SdlWindow::Open(options, error), nullptr);
  EXPECT_NE(error.find("-3 x 960"), std::string::npos) << error;
}

TEST(GlApi, ReportsTheFirstMissingFunction) {
  gl::GlApi api;
  std::string error;
  EXPECT_FALSE(api.Load([](const char*) -> void* { return nullptr; }, error));
  EXPECT_NE(error.find("glGetError"), std::string::npos) << error;
  EXPECT_FALSE(api.Load(nullptr, error));
}

}  // namespace
}  // namespace tov
