#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace tov::sdl {
namespace {

// SDL's video subsystem on the offscreen driver (no display needed): it has
// no system clipboard of its own, so SDL keeps the text itself, which is
// what SDL_GetClipboardText reads back.
class SdlClipboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  static std::string ClipboardText() {
    char* text = SDL_GetClipboardText();
    std::string s = text ? text : "";
    SDL_free(text);
    return s;
  }
};

TEST_F(SdlClipboardTest, TheTextLandsOnTheClipboardAndTheNextOneReplacesIt) {
  SdlClipboard clipboard;
  for (const std::string text :
       {"https://example.invalid/tovarin?id=1", "Tovarin: العب الآن — ünïcödé 漢字", "second"}) {
    ASSERT_TRUE(clipboard.SetText(text));
    EXPECT_EQ(ClipboardText(), text);
    EXPECT_TRUE(SDL_HasClipboardText());
  }
}

TEST(SdlClipboardWithoutVideo, FailsWithAWarningInsteadOfCopying) {
  // ctest runs every test in a process of its own; a whole-program run may
  // have left the video up from an earlier test.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "SDL video is up in this process";
  Log::ClearMemory();
  EXPECT_FALSE(SdlClipboard().SetText("lost"));
  EXPECT_TRUE(Log::Contains("clipboard: ")) << "the reason goes to the log";
}

}  // namespace
}  // namespace tov::sdl
