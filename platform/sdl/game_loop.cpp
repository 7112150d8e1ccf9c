/*
 * Drives the window's frames. Run measures the real time and keeps the pace, and each Frame polls
 * events, steps the current world, draws it and swaps. Events reach Run through state rather than
 * return values: PollEvents sets quit_ and resumed_, and the mapper holds the paused state. The
 * world and audio device are borrowed, so both must outlive their use here.
 */
#include "platform/sdl/game_loop.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/input/screen.h"
#include "platform/sdl/render_context.h"
#include "platform/sdl/sdl_audio_device.h"

namespace tov::sdl {

GameLoop::GameLoop(RenderContext& context, World& world, SdlAudioDevice* audio)
    : context_(context), world_(&world), audio_(audio) {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(context_.Window().Handle());
  // SDL gives a rate of 0 when it does not know it; keeping the default of 60 then avoids a
  // division by zero in Run.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    refreshRate_ = mode.refresh_rate;
  SyncScreen();
}

void GameLoop::SetWorld(World& world) {
  world_ = &world;
  // A finger held down in the old world must not carry on as a touch in the new one, which also
  // needs the screen size set on its own ScreenState.
  mapper_.ForgetTouches();
  SyncScreen();
  if (audio_ != nullptr) {
    std::string error;
    audio_->AttachTo(world, error);
  }
}

void GameLoop::SyncScreen() {
  view_.windowSize = context_.Window().WindowSize();
  view_.drawableSize = context_.Window().DrawableSize();
  ScreenState* screen = world_->GetSystem<ScreenState>();
  if (screen == nullptr) return;
  // A window without any area still gives the world a screen of at least 1 x 1.
  const glm::ivec2 d = glm::max(view_.drawableSize, glm::ivec2(1));
  if (screen->width() != d.x || screen->height() != d.y) screen->SetResolution(d.x, d.y);
  float ddpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(context_.Window().Handle());
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) {
    // Drawable pixels per window point scale the display's density.
    const float scale =
        static_cast<float>(d.x) / static_cast<float>(std::max(view_.windowSize.x, 1));
    // With 2160 drawable pixels over 1080 window points the scale is 2, so a reported 160 dpi
    // becomes 320.
    if (screen->dpi() != ddpi * scale) screen->SetDpi(ddpi * scale);
  }
}

void GameLoop::PollEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    // A swallowed event does not reach the mapper, not even a quit or a resize.
    if (onEvent && onEvent(e)) continue;
    // Read before Handle changes it, so that a real return from pause can be told from other pause
    // events.
    const bool wasPaused = mapper_.paused();
    switch (mapper_.Handle(e, *world_, view_)) {
      case EventOutcome::Quit:
        quit_ = true;
        break;
      case EventOutcome::Resized:
        SyncScreen();
        break;
      case EventOutcome::PauseChanged:
        if (audio_) audio_->SetPaused(mapper_.paused());
        if (wasPaused && !mapper_.paused()) resumed_ = true;
        break;
      case EventOutcome::None:
        break;
    }
  }
}

bool GameLoop::Frame(float realSeconds) {
  PollEvents();
  if (quit_) return false;
  if (beforeStep && !beforeStep(*world_)) {
    quit_ = true;
    return false;
  }
  // Uses world_ afresh, since beforeStep may have switched it. A pause that came with this frame's
  // events skips the step but still draws.
  if (!mapper_.paused()) world_->Step(realSeconds);
  const glm::ivec2 size = context_.Window().DrawableSize();
  context_.Draw(*world_, size.x, size.y);
  context_.Window().SwapBuffers();
  return true;
}

int64_t GameLoop::Run() {
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const double period = 1.0 / refreshRate_;
  uint64_t last = SDL_GetPerformanceCounter();
  int64_t frames = 0;
  while (!quit_) {
    if (mapper_.paused()) {
      // Nothing moves while paused: wait for the window to come back.
      SDL_WaitEventTimeout(nullptr, 100);
      // The wait above was given no event to fill, so what woke it is still in the queue for this
      // call.
      PollEvents();
      // Asked again because the events just handled may have ended the pause.
      if (whilePaused && mapper_.paused()) whilePaused();
      last = SDL_GetPerformanceCounter();  // the time away is not a frame
      resumed_ = false;
      continue;
    }
    const uint64_t now = SDL_GetPerformanceCounter();
    const double dt = static_cast<double>(now - last) / frequency;
    last = now;
    // A stall of two seconds is stepped as 0.25 s, so the world never has to catch up on a long
    // gap.
    if (!Frame(static_cast<float>(std::clamp(dt, 0.0, 0.25)))) break;
    // Catches a pause and resume that both came within one frame's events, which the paused branch
    // above never sees.
    if (resumed_) {
      last = SDL_GetPerformanceCounter();
      resumed_ = false;
    }
    ++frames;
    // Without a vsync'd swap, keep to the display's rate.
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
    // At 60 Hz a frame that took 10 ms sleeps 6 of the remaining 6.7 ms. The 1 ms margin skips
    // waits that would round down to nothing.
    if (spent < period - 0.001) SDL_Delay(static_cast<uint32_t>((period - spent) * 1000.0));
  }
  return frames;
}

}  // namespace tov::sdl
