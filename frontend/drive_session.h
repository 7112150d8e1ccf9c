#pragma once
// The real game, headless, for a drive script or a screenshot: the loader
// scene that loads the game scene with all its panels, stepped at the fixed
// step, with a wall clock that moves only when told to, and the front end's
// renderer for pictures of the current frame.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/date_time.h"
#include "engine/render/image.h"
#include "frontend/drive_runner.h"

namespace tov::sdl {
class RenderContext;
}

namespace tov::frontend {

class GameApp;

struct DriveSessionOptions {
  std::string storePath = ":memory:";  // a fresh store unless a file is named
  DateTime clock;                      // where the game's wall clock starts
  glm::ivec2 size{1080, 1920};         // screen and picture size in pixels
  std::string levelFile;               // play this level file for every level
  std::string language;                // interface language code; empty: the stored one
  uint64_t seed = 1;                   // the game's random numbers
  bool draws = false;                  // open the renderer (pictures will be taken)
  int samples = 0;                     // multisampling of the pictures (0: edge smoothing)
  // Runs on the opened store before the game starts (a screen's set-up),
  // with the clock's start.
  std::function<void(const DateTime& now)> prepareStore;
};

class DriveSession {
 public:
  DriveSession();
  ~DriveSession();
  DriveSession(const DriveSession&) = delete;
  DriveSession& operator=(const DriveSession&) = delete;

  // False with `error` when the store, the renderer or the loader scene
  // cannot be used.
  bool Open(DriveSessionOptions options, std::string& error);

  DriveRunner& runner() { return *runner_; }
  GameApp& app() { return *app_; }

  // The current frame (empty with `error` when it cannot be drawn).
  render::Image Capture(std::string& error);
  // The current frame as a PNG file.
  bool Shot(const std::string& path, std::string& error);

 private:
  DriveSessionOptions options_;
  std::unique_ptr<sdl::RenderContext> render_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<DriveRunner> runner_;
};

// Empty when `code` names a language of the interface, else a message
// that lists the codes.
std::string CheckLanguageCode(const std::string& code);

}  // namespace tov::frontend
