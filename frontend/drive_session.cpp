/*
 * Sets up a headless game session and ties it to a script runner. Open works in a fixed order:
 * random seed, optional renderer, preference store, language, then the GameApp, and last the hooks
 * through which the runner reaches the world, the clock and the pictures. Those hooks capture
 * this, so the runner must not be used once the session is gone. Shot writes what Capture draws,
 * and both fail unless the session was opened with draws set.
 */
#include "frontend/drive_session.h"

#include <filesystem>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/system_language.h"
#include "engine/core/world.h"
#include "engine/store/open_store.h"
#include "engine/store/player_prefs.h"
#include "frontend/game_app.h"
#include "frontend/run_render_context.h"
#include "game/feedback/localization.h"
#include "game/levelflow/game_loader.h"
#include "game/services/local_notification_schedule.h"
#include "platform/sdl/png_writer.h"
#include "platform/sdl/render_context.h"

namespace tov::frontend {

DriveSession::DriveSession() = default;
// The runner goes first because its hooks reach into app_ and render_.
DriveSession::~DriveSession() {
  // The game's world goes before the renderer that draws it.
  runner_.reset();
  app_.reset();
  render_.reset();
}

std::string CheckLanguageCode(const std::string& code) {
  std::string codes;
  for (const LanguageRow& row : Localization::Languages()) {
    if (row.code == code) return {};
    codes += (codes.empty() ? "" : ", ") + std::string(row.code);
  }
  return "unknown language '" + code + "' (known: " + codes + ")";
}

bool DriveSession::Open(DriveSessionOptions options, std::string& error) {
  options_ = std::move(options);
  Random::Global().Reseed(options_.seed);
  if (options_.draws) {
    // The renderer comes first: it also measures the UI's texts, so the
    // layout is the same from the first frame on as in the game window.
    sdl::WindowOptions window;
    window.hidden = true;
    window.vsync = false;
    // The window only has to exist: Capture passes options_.size itself, so a 1080 by 1920 picture
    // does not take its size from these 64 pixels.
    window.width = 64;
    window.height = 64;
    render_ = OpenRunRenderContext(window, error);
    if (!render_) {
      error = "cannot draw: " + error;
      return false;
    }
    render_->LoadUiArt(options_.size.x, options_.size.y);
  }

  PlayerPrefs::SetStore(OpenStore(options_.storePath));
  if (const std::string problem = PlayerPrefs::Store().SaveProblem(); !problem.empty()) {
    error = "cannot use the store: " + problem;
    return false;
  }
  if (!options_.language.empty()) {
    // As if the player had picked it on the language panel before.
    PlayerPrefs::SetString(Localization::kLanguageKey, options_.language);
    PlayerPrefs::SetInt(Localization::kFirstLangKey, 1);
  }
  // Runs after the language is stored, so a set-up may still replace it, and before Localization
  // and the game start.
  if (options_.prepareStore) options_.prepareStore(options_.clock);
  Localization::Start(SystemLanguage::English);

  app_ = std::make_unique<GameApp>();
  GameAppOptions app;
  // Without this GameApp::Open would install another store over the one filled above.
  app.keepCurrentStore = true;
  app.clock = std::make_unique<ManualClock>(options_.clock);
  app.width = options_.size.x;
  app.height = options_.size.y;
  app.levelFile = options_.levelFile;
  // A store at runs/a.db puts the schedule in runs; with a store in memory notificationFile stays
  // empty.
  if (options_.storePath != ":memory:")
    app.notificationFile = (std::filesystem::path(options_.storePath).parent_path() /
                            LocalNotificationSchedule::kFileName)
                               .string();
  if (!app_->Open(std::move(app), error)) return false;

  DriveHooks hooks;
  hooks.world = [this]() -> World& { return app_->world(); };
  hooks.beforeFrame = [this](std::string& e) {
    app_->BeforeFrame();
    // The game scene loads while frames run, after Open has returned true, so its failure can only
    // be reported from here.
    if (const GameLoader* loader = app_->loader(); loader && loader->failed()) {
      e = "the game scene could not be loaded";
      return false;
    }
    return true;
  };
  if (render_)
    hooks.shot = [this](const std::string& path, std::string& e) { return Shot(path, e); };
  hooks.clock = app_->manualClock();
  runner_ = std::make_unique<DriveRunner>(std::move(hooks));
  return true;
}

render::Image DriveSession::Capture(std::string& error) {
  if (!render_) {
    error = "this session does not draw";
    return {};
  }
  return render_->Capture(app_->world(), options_.size.x, options_.size.y, options_.samples, error);
}

bool DriveSession::Shot(const std::string& path, std::string& error) {
  const render::Image image = Capture(error);
  if (image.Empty()) {
    error = "cannot draw the frame: " + error;
    return false;
  }
  return sdl::WritePng(path, image, error);
}

}  // namespace tov::frontend
