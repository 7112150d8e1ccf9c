#pragma once
// The game as a session: a world that opens the loader scene, lets it load
// the game scene, and steps it. The window, the headless driver and the
// screenshots all run the game through this, so they play the same scenes.
//
//   GameApp app;
//   GameAppOptions options;
//   options.storePath = ":memory:";      // tests: a fresh in-memory store
//   if (!app.Open(options, error)) ...
//   app.WaitUntilHome();                  // loader done, first level prepared
//   app.Tap({540, 1200});                 // the first tap starts the run
//   app.StepSeconds(1.0f);
//
// Headless sessions step at the fixed step (GameApp::kStep: one physics step
// per frame) so a session replays exactly; the window steps the world with
// real frame times instead and calls BeforeFrame before each of them.
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"
#include "game/services/services_settings.h"

namespace tov {
class Button;
class GameController;
class GameLoader;
class World;
}  // namespace tov

namespace tov::frontend {

struct GameAppOptions {
  // The preference store: empty for the player's own store (the user data
  // folder), ":memory:" for a fresh in-memory one, else that file.
  std::string storePath;
  // Keep the store PlayerPrefs already has (a test filled it beforehand);
  // storePath is then ignored.
  bool keepCurrentStore = false;
  // The local wall clock the game reads (lives, wheel, gifts), kept until
  // the session ends; when null the clock already set stays (the device's
  // unless a test set another). ManualClock lets a session move time by hand.
  std::unique_ptr<IClock> clock;
  // Screen size in pixels.
  int width = 1080;
  int height = 1920;
  // Play this level file for every level number (tests, level authors).
  std::string levelFile;
  // The service hub's settings; by default the shipped ones with no data
  // folder (analytics and receipts in memory). The network stays whatever
  // Network::Set installed: the offline stand-in unless the window set one.
  std::optional<ServicesSettings> services;
  // Where the reminders' schedule is kept when the services have no data
  // folder (a drive beside its --store); empty keeps it in memory.
  std::string notificationFile;
};

class GameApp {
 public:
  static constexpr float kStep = 0.02f;

  GameApp();
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  // Installs the store and the clock, makes a fresh world of the given
  // screen size and starts the loader scene. False with `error` when the
  // loader scene cannot start.
  bool Open(GameAppOptions options, std::string& error);
  bool isOpen() const { return world_ != nullptr; }
  World& world() { return *world_; }

  // ---- stepping (headless)
  // One frame of kStep game time.
  void Step();
  void StepFrames(int frames);
  void StepSeconds(float seconds);
  // Steps until pred() holds or maxSeconds have passed; returns pred().
  bool StepUntil(const std::function<bool()>& pred, float maxSeconds);
  // Steps until the game scene has replaced the loader and the home screen
  // stands with its level prepared behind it. False (with the reason in
  // error()) when the load failed or took longer than maxSeconds.
  bool WaitUntilHome(float maxSeconds = 15.0f);
  // What the session does before every frame; Step calls it, the window's
  // loop calls it before stepping with real time.
  void BeforeFrame();

  // ---- what the session is at
  // The loader scene's component while the loader scene is up, else null.
  GameLoader* loader() const;
  bool gameSceneLoaded() const;
  // The game scene is up, no level is being built behind the loading
  // overlay, and a level is prepared and waiting for its first tap.
  bool levelWaiting() const;
  GameController* game() const;
  const std::string& error() const { return error_; }

  // ---- the outside world
  void SetScreenSize(int width, int height);
  glm::ivec2 screenSize() const;
  // The clock given at Open, or the device's clock.
  const IClock& clock() const;
  // The given clock when it is a ManualClock (to move time), else null.
  ManualClock* manualClock() const { return manualClock_; }

  // ---- input (applied in the next frame)
  // A touch that goes down and comes up two frames later, stepping them.
  void Tap(glm::vec2 screenPoint);
  // The centre of a UI element on screen (as laid out in the last frame).
  glm::vec2 ScreenCentre(const Button& button) const;
  // An active, interactable button by the path below a root object of the
  // game scene ("Canvas/Panels/ResultPanel/Frame/NextButton") or, when no
  // path matches, the first active button whose object has that name.
  Button* FindButton(std::string_view pathOrName) const;
  // Taps the button's centre as a finger would. False when it is not there.
  bool TapButton(std::string_view pathOrName);

 private:
  std::unique_ptr<World> world_;
  ManualClock* manualClock_ = nullptr;
  bool ownsClock_ = false;
  std::string levelFile_;
  bool levelSourceSet_ = false;
  std::string error_;
};

}  // namespace tov::frontend
