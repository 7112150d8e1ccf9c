/*
 * Runs one game session: Open installs the store, the clock and the services, makes a new world
 * and loads the loader scene, and the step methods then move that world on by fixed steps. They
 * all go through Step, which calls BeforeFrame first so that a level file is handed over once a
 * LevelManager exists. Store, clock, services and the Instance pointers are global, so two
 * sessions at once would share them. Stepping and tapping need a successful Open, as they use the
 * world unchecked.
 */
#include "frontend/game_app.h"

#include <cmath>

#include "engine/core/app_clock.h"
#include "engine/core/world.h"
#include "engine/input/input_state.h"
#include "engine/input/screen.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_manager.h"
#include "engine/store/open_store.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "frontend/run_effects.h"
#include "game/levelflow/controller.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/game_loader.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/menu_controller.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/loader_scene.h"
#include "game/services/analytics_service.h"
#include "game/services/local_notification_schedule.h"
#include "game/services/local_store.h"

namespace tov::frontend {
namespace {

constexpr int kTapFinger = 9;  // apart from the fingers a bot steers with

bool Usable(const Button* b) {
  return b && b->gameObject()->activeInHierarchy() && b->IsInteractable();
}

}  // namespace

GameApp::GameApp() = default;

GameApp::~GameApp() {
  // The world goes while the session's clock is still set; a clock that this session did not
  // install is left alone.
  world_.reset();
  if (ownsClock_) AppClock::Set(nullptr);
}

bool GameApp::Open(GameAppOptions options, std::string& error) {
  world_.reset();
  error_.clear();
  // Cleared so that the level file is handed over again to the LevelManager of the new world.
  levelSourceSet_ = false;
  levelFile_ = options.levelFile;
  if (!options.keepCurrentStore)
    PlayerPrefs::SetStore(
        OpenStore(options.storePath.empty() ? DefaultStorePath() : options.storePath));
  // Without a clock of its own the session reads whichever clock is set.
  if (options.clock) {
    // Taken before the move: AppClock holds the clock from then on, and this pointer only looks at
    // it. Another kind of clock gives null.
    manualClock_ = dynamic_cast<ManualClock*>(options.clock.get());
    AppClock::Set(std::move(options.clock));
    ownsClock_ = true;
  }

  GameScene::Register();
  LoaderScene::Register();
  ServicesSettings services =
      options.services ? std::move(*options.services) : ServicesSettings::Load();
  // The reminders' schedule lives beside the store, or in memory with it.
  LocalNotificationSchedule::Get().Reset();
  const std::string scheduleFile = services.DataFile(LocalNotificationSchedule::kFileName);
  LocalNotificationSchedule::Get().SetFile(scheduleFile.empty() ? options.notificationFile
                                                                : scheduleFile);
  if (services.dataFolder.empty()) {
    // Kept in memory: every session starts as a new device would, with no
    // purchase and no event of an earlier session.
    LocalStore::Get().Reset();
    AnalyticsService::Get().Clear();
    AnalyticsService::Get().SetLogFile("");
  }
  // Moved away last, since the folder and the file name above are read from it.
  LoaderScene::UseServicesSettings(std::move(services));
  world_ = std::make_unique<World>();
  RunEffects::Ensure(*world_);
  SetScreenSize(options.width, options.height);
  const auto op = SceneManager::Of(*world_).LoadScene(LoaderScene::kName);
  if (op->failed()) {
    error = op->errors().empty() ? "the loader scene cannot be loaded" : op->errors().front();
    world_.reset();
    return false;
  }
  return true;
}

void GameApp::BeforeFrame() {
  // Tried again every frame until a LevelManager exists, then done once per Open.
  if (!world_ || levelFile_.empty() || levelSourceSet_) return;
  // The game scene's catalogue reads the level file instead of the content.
  if (LevelManager* levels = LevelManager::Instance.get()) {
    const std::string file = levelFile_;
    // The argument is ignored, so every level plays the same file. The lambda holds its own copy
    // of the path and does not depend on this session.
    levels->levelSource = [file](const std::string&) { return ReadJsonFile(file); };
    levelSourceSet_ = true;
  }
}

void GameApp::Step() {
  BeforeFrame();
  world_->Step(kStep);
}

void GameApp::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void GameApp::StepSeconds(float seconds) {
  // Rounds to the nearest frame: 1.0 s gives 50 steps, 0.005 s gives none.
  StepFrames(static_cast<int>(std::lround(seconds / kStep)));
}

bool GameApp::StepUntil(const std::function<bool()>& pred, float maxSeconds) {
  const int frames = static_cast<int>(std::ceil(maxSeconds / kStep));
  // pred is asked before each step, so one that already holds costs no frame, and once more after
  // the loop, so it must not change anything. 15 s allows at most 750 steps.
  for (int i = 0; i < frames && !pred(); ++i) Step();
  return pred();
}

bool GameApp::WaitUntilHome(float maxSeconds) {
  const bool ready = StepUntil(
      [this] {
        const GameLoader* l = loader();
        return levelWaiting() || (l && l->failed());
      },
      maxSeconds);
  if (ready && levelWaiting()) return true;
  // The reasons are tried from the earliest stage to the latest. Only a failed loader ends the
  // wait early; a level error is read once the time is up.
  const GameLoader* l = loader();
  if (l && l->failed())
    error_ = "the game scene could not be loaded";
  else if (!gameSceneLoaded())
    error_ = "the game scene did not load within " + std::to_string(maxSeconds) + " s";
  else if (const GameController* g = game(); g && !g->levelError.empty())
    error_ = g->levelError;
  else
    error_ = "no level was prepared within " + std::to_string(maxSeconds) + " s";
  return false;
}

GameLoader* GameApp::loader() const {
  return world_ ? world_->FindObjectOfType<GameLoader>() : nullptr;
}

bool GameApp::gameSceneLoaded() const {
  return world_ && Controller::Instance && !loader();
}

bool GameApp::levelWaiting() const {
  if (!gameSceneLoaded()) return false;
  const Controller* app = Controller::Instance.get();
  const LoadingLevel* overlay = app ? app->loadingLevel.get() : nullptr;
  if (overlay && overlay->gameObject()->activeInHierarchy()) return false;
  const GameController* g = game();
  return g && g->isPlaying && !g->isStart && !g->isLevelDone && g->levelError.empty();
}

GameController* GameApp::game() const {
  return GameController::Instance.get();
}

void GameApp::SetScreenSize(int width, int height) {
  if (world_) world_->GetSystem<ScreenState>()->SetResolution(width, height);
}

glm::ivec2 GameApp::screenSize() const {
  const ScreenState* screen = world_ ? world_->GetSystem<ScreenState>() : nullptr;
  return screen ? glm::ivec2(screen->width(), screen->height()) : glm::ivec2(0);
}

const IClock& GameApp::clock() const {
  return AppClock::Get();
}

void GameApp::Tap(glm::vec2 screenPoint) {
  // The step between down and up gives the game one frame with the finger down; the second step
  // delivers the release.
  InputState* in = world_->GetSystem<InputState>();
  in->BeginTouch(kTapFinger, screenPoint);
  Step();
  in->EndTouch(kTapFinger, screenPoint);
  Step();
}

glm::vec2 GameApp::ScreenCentre(const Button& button) const {
  const RectTransform* rect = button.GetComponent<RectTransform>();
  return rect ? rect->screenRect().center() : glm::vec2(0.0f);
}

Button* GameApp::FindButton(std::string_view pathOrName) const {
  if (!world_) return nullptr;
  Scene* scene = world_->activeScene();
  for (GameObject* root : world_->RootObjects(scene)) {
    std::string_view rest = pathOrName;
    if (rest.substr(0, root->name.size()) != root->name) continue;
    rest.remove_prefix(root->name.size());
    // For "Canvas/Panels/NextButton" the root Canvas is cut off and Find gets "Panels/NextButton".
    // The slash test keeps a root named Can from matching.
    if (rest.empty() || rest.front() != '/') continue;
    rest.remove_prefix(1);
    if (Transform* t = root->transform()->Find(rest))
      if (Button* b = t->gameObject()->GetComponent<Button>(); Usable(b)) return b;
  }
  // Also reached when the path leads to a button that is hidden or not interactable; the whole
  // string is then compared with object names.
  for (Button* b : world_->FindObjectsOfType<Button>())
    if (b->gameObject()->name == pathOrName && Usable(b)) return b;
  return nullptr;
}

bool GameApp::TapButton(std::string_view pathOrName) {
  Button* button = FindButton(pathOrName);
  if (!button) return false;
  // True means only that the tap was sent, not that the button took it.
  Tap(ScreenCentre(*button));
  return true;
}

}  // namespace tov::frontend
