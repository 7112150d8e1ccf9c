/*
 * Turns a level number and a family into a live map. SetUp decides between reusing the loaded map
 * and calling Load, which drops the old map, finds the resource, builds its tree asleep, has
 * LevelValidation judge it and only then wakes it. Each failure in Load goes through Fail, which
 * resets the current level and family, so the next request loads afresh. The static Instance is
 * taken by a manager that starts while it is empty and given up when that one is destroyed.
 */
#include "game/levelflow/level_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_loader.h"
#include "game/foundation/my_debug.h"
#include "game/levelflow/level_map.h"
#include "game/levelflow/level_validation.h"
#include "game/run/run_layers.h"
#include "game/screens/hint_pictures.h"

namespace tov {

void LevelManager::Start() {
  if (!Instance) Instance.Reset(this);
}

void LevelManager::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

int LevelManager::GetTotalLevel(int mode) const {
  // totalLevels has five entries, so modes 0 to 4 answer with a count and others with 0.
  if (mode < 0 || mode >= static_cast<int>(totalLevels.size())) return 0;
  return totalLevels[static_cast<size_t>(mode)];
}

std::string LevelManager::ResourcePath(int level, int mode) {
  return std::string(GameModeName(static_cast<GameMode>(mode))) + "/Level " + std::to_string(level);
}

void LevelManager::Fail(std::string error) {
  lastError = std::move(error);
  Log::Error(lastError, gameObject()->name);
  selectedLevelMap.Reset();
  currentMode = -1;
  currentLevel = 0;
}

bool LevelManager::SetUp(int level, int mode) {
  MyDebug::Log(
      [&] { return "LEVEL MANAGER: " + std::to_string(level) + " mode " + std::to_string(mode); },
      gameObject());
  lastError.clear();
  // Matching numbers are not enough: the lines below call into the map, so a request without one
  // has to load.
  const bool same = mode == currentMode && level == currentLevel && selectedLevelMap;
  if (!same && !Load(level, mode)) return false;
  currentLevel = level;
  currentMode = mode;
  LevelMap* map = selectedLevelMap.get();
  map->SetUp(level);
  map->Show();
  return true;
}

bool LevelManager::Load(int level, int mode) {
  World& world = World::Current();
  // The old map goes before the request is checked, so a refused request also leaves nothing
  // loaded.
  if (LevelMap* old = selectedLevelMap.get()) {
    GameObject* oldRoot = old->gameObject();
    oldRoot->SetActive(false);  // it goes at the end of the frame; meanwhile it stays out of play
    world.Destroy(oldRoot);
    selectedLevelMap.Reset();
  }
  if (mode < static_cast<int>(GameMode::Mode0) || mode > static_cast<int>(GameMode::Mode3)) {
    Fail("no level family " + std::to_string(mode) + ": families are 0 (Mode0) to 3 (Mode3)");
    return false;
  }
  if (level < 1) {
    Fail("no level " + std::to_string(level) + " in " + GameModeName(static_cast<GameMode>(mode)) +
         ": level numbers start at 1");
    return false;
  }
  RunLayers::ApplyCollisionMatrix();
  const std::string path = ResourcePath(level, mode);
  JsonDocument doc = levelSource ? levelSource(path) : Resources::Load(path);
  if (!doc) {
    Fail("cannot load level resource \"" + path + "\"" +
         (doc.file.empty() ? "" : " (" + doc.file + ")") + ": " + doc.error);
    return false;
  }
  // Activation is deferred so that the tree can be checked, and its template switched off, before
  // it wakes. The loader's own logging is off because Fail logs its errors in one message.
  SceneLoadOptions options;
  options.deferActivation = true;
  options.logErrors = false;
  options.prefabs = prefabSource;
  SceneLoader::Result loaded = SceneLoader::LoadTree(*doc, doc.file, world, transform(), options);
  if (!loaded.ok()) {
    std::string message = "level resource \"" + path + "\" is broken:";
    for (const std::string& e : loaded.errors) message += "\n  " + e;
    Fail(std::move(message));
    return false;
  }
  GameObject* root = loaded.root;
  std::vector<std::string> refused, warnings;
  for (const LevelIssue& issue : LevelValidation::Check(*root)) {
    // With refuseIncompleteLevels off, a level that has no crowd and an enemy with hp 0 is refused
    // for the hp alone; the crowd line lands in warnings, which are logged only if nothing refuses
    // the level.
    const bool refuse = issue.error() && (!issue.wholeLevel || refuseIncompleteLevels);
    (refuse ? refused : warnings).push_back(issue.Line(doc.file));
  }
  if (!refused.empty()) {
    // Woken under an inactive holder, so none of its components runs, then dropped.
    GameObject* holder = world.CreateGameObject("(rejected level)");
    holder->SetActive(false);
    root->transform()->SetParent(holder->transform(), false);
    world.FinishBuilding(root);
    world.Destroy(holder);
    std::string message;
    for (const std::string& e : refused) message += (message.empty() ? "" : "\n") + e;
    Fail(std::move(message));
    return false;
  }
  for (const std::string& w : warnings) Log::Warning(w, gameObject()->name);
  // The template never wakes: only its play copies do.
  root->transform()->GetChild(0)->gameObject()->SetActive(false);
  root->name = "Level " + std::to_string(level);
  world.FinishBuilding(root);
  // The check above refuses a root without a TangloLevelMap, which derives from LevelMap, so Init
  // is called below without a null test.
  LevelMap* map = root->GetComponent<LevelMap>();
  if (auto* tanglo = dynamic_cast<TangloLevelMap*>(map))
    HintPictures::Get().ApplyTo(*tanglo, static_cast<GameMode>(mode), level);
  selectedLevelMap.Reset(map);
  map->Init();
  return true;
}

TOV_REGISTER_COMPONENT(LevelManager)

}  // namespace tov
