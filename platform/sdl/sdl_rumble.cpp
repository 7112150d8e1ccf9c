#include "platform/sdl/sdl_rumble.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace tov::sdl {

SdlRumble::SdlRumble() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER) == 0)
    started_ = true;
  else
    Log::Info(std::string("No controller rumble: ") + SDL_GetError(), "haptics");
}

SdlRumble::~SdlRumble() {
  StopPattern();
  if (controller_) SDL_GameControllerClose(controller_);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER);
}

SDL_GameController* SdlRumble::Controller() {
  if (!started_) return nullptr;
  // The pattern timer reads controller_ on its own thread.
  std::lock_guard lock(mutex_);
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  if (controller_) return controller_;
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (!c) continue;
    if (SDL_GameControllerHasRumble(c)) {
      controller_ = c;
      break;
    }
    SDL_GameControllerClose(c);
  }
  return controller_;
}

bool SdlRumble::HasController() {
  return Controller() != nullptr;
}

void SdlRumble::Rumble(Pulse p) {
  SDL_GameController* c = Controller();
  if (!c) return;
  if (SDL_GameControllerRumble(c, p.low, p.high, p.milliseconds) == 0) ++pulsesSent_;
}

void SdlRumble::Pattern(const std::vector<long>& pattern, int repeat) {
  StopPattern();
  if (pattern.empty() || !Controller()) return;
  {
    std::lock_guard lock(mutex_);
    pattern_ = pattern;
    repeat_ = repeat >= 0 && repeat < static_cast<int>(pattern.size()) ? repeat : -1;
    step_ = 0;
  }
  // The first stretch is an off one: the timer wakes at its end.
  timer_ = SDL_AddTimer(static_cast<uint32_t>(std::max(1L, pattern.front())), &PatternStep, this);
}

// On SDL's timer thread, at the end of stretch step_: start the next one
// (even indexes are off, odd ones on) and wake at its end. 0 stops the timer.
uint32_t SdlRumble::PatternStep(uint32_t, void* self) {
  auto* r = static_cast<SdlRumble*>(self);
  std::lock_guard lock(r->mutex_);
  size_t next = r->step_ + 1;
  if (next >= r->pattern_.size()) {
    if (r->repeat_ < 0) return 0;
    next = static_cast<size_t>(r->repeat_);
  }
  r->step_ = next;
  const long ms = std::max(1L, r->pattern_[next]);
  // Off stretches stop the motors outright, so the next "on" is a new pulse.
  if (r->controller_) {
    if (next % 2 == 1)
      SDL_GameControllerRumble(r->controller_, kPatternPulse.low, kPatternPulse.high,
                               static_cast<uint32_t>(ms));
    else
      SDL_GameControllerRumble(r->controller_, 0, 0, 0);
  }
  return static_cast<uint32_t>(ms);
}

void SdlRumble::StopPattern() {
  if (timer_ != 0) SDL_RemoveTimer(timer_);
  timer_ = 0;
  std::lock_guard lock(mutex_);
  pattern_.clear();
}

void SdlRumble::Cancel() {
  StopPattern();
  if (controller_) SDL_GameControllerRumble(controller_, 0, 0, 0);
}

}  // namespace tov::sdl
