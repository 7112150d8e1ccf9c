#pragma once
#include <cstdint>
#include <functional>

#include "platform/sdl/sdl_event_mapper.h"

union SDL_Event;

namespace tov {
class World;
}

namespace tov::sdl {

class RenderContext;
class SdlAudioDevice;

// The window's frame loop: events, one World::Step of the real time since the
// last frame (the world runs its fixed physics steps from that), drawing and
// the swap. With vsync the swap waits for the display; without it the loop
// sleeps to the display's refresh rate. While the application is paused
// (focus lost, minimised) the world does not step, the audio device is
// paused, and the loop waits for events; on resume the time away is not
// counted as a frame.
class GameLoop {
 public:
  GameLoop(RenderContext& context, World& world, SdlAudioDevice* audio = nullptr);

  // Called after the events of a frame are handled, before the world steps;
  // return false to end the loop. It may switch worlds (SetWorld).
  std::function<bool(World&)> beforeStep;
  // Called for every SDL event before the loop handles it; return true to
  // swallow it.
  std::function<bool(const SDL_Event&)> onEvent;
  // Called about ten times a second while the application is paused (the
  // world does not step then): what still runs in the background.
  std::function<void()> whilePaused;

  // Runs until the window closes or beforeStep says stop; returns the frames drawn.
  int64_t Run();
  // One frame with a given real time step (frame pacing is left out);
  // false when the loop is to end instead.
  bool Frame(float realSeconds);

  // Steps and draws another world from the next frame on (a new level).
  void SetWorld(World& world);
  World& world() const { return *world_; }

  double refreshRate() const { return refreshRate_; }
  const SdlEventMapper& events() const { return mapper_; }
  bool quitRequested() const { return quit_; }

 private:
  void PollEvents();
  void SyncScreen();

  RenderContext& context_;
  World* world_;
  SdlAudioDevice* audio_;
  SdlEventMapper mapper_;
  ViewGeometry view_;
  double refreshRate_ = 60.0;
  bool quit_ = false;
  bool resumed_ = false;
};

}  // namespace tov::sdl
