#include "game/sim/level_session.h"

#include <fstream>
#include <sstream>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_loader.h"
#include "game/levelflow/game_controller.h"
#include "game/levelflow/level_manager.h"
#include "game/levelflow/level_map.h"
#include "game/run/player_controller.h"
#include "game/run/run_layers.h"

namespace tov::sim {
namespace {

// Drops components and fields the running build does not know yet, so that
// content written for the whole game loads while parts of it are missing.
void StripUnknown(nlohmann::json& o) {
  if (!o.is_object()) return;
  if (auto it = o.find("components"); it != o.end() && it->is_array()) {
    nlohmann::json kept = nlohmann::json::array();
    for (auto& c : *it) {
      const ComponentTypeInfo* info = c.contains("type") && c["type"].is_string()
                                          ? TypeRegistry::Get().Find(c["type"].get<std::string>())
                                          : nullptr;
      if (!info) continue;
      if (auto f = c.find("fields"); f != c.end() && f->is_object()) {
        nlohmann::json fields = nlohmann::json::object();
        for (auto fi = f->begin(); fi != f->end(); ++fi) {
          bool known = false;
          for (const ComponentTypeInfo* t = info; t && !known;) {
            known = t->FindField(fi.key()) != nullptr;
            t = t->baseType == typeid(void) ? nullptr : TypeRegistry::Get().Find(t->baseType);
          }
          if (known) fields[fi.key()] = fi.value();
        }
        c["fields"] = fields;
      }
      kept.push_back(c);
    }
    *it = kept;
  }
  if (auto it = o.find("children"); it != o.end() && it->is_array())
    for (auto& c : *it) StripUnknown(c);
  if (auto it = o.find("overrides"); it != o.end() && it->is_object())
    for (auto ov = it->begin(); ov != it->end(); ++ov) StripUnknown(ov.value());
}

JsonDocument Stripped(const JsonDocument& doc) {
  if (!doc) return doc;
  JsonDocument out = doc;
  auto copy = std::make_shared<nlohmann::json>(*doc);
  StripUnknown(*copy);
  out.data = copy;
  return out;
}

JsonDocument ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return JsonDocument::Failure(path, "cannot read the file");
  std::stringstream text;
  text << f.rdbuf();
  return ParseJsonText(text.str(), path);
}

}  // namespace

bool LevelSession::Open(World& world, GameMode mode, int level, const std::string& levelFile, std::string& error) {
  RunLayers::ApplyCollisionMatrix();

  GameObject* flow = world.CreateForBuilding("GameController", nullptr);
  auto* game = flow->AddComponent<GameController>();
  GameObject* levels = world.CreateForBuilding("LevelManager", flow->transform());
  auto* manager = levels->AddComponent<LevelManager>();
  game->levelManager.Reset(manager);
  world.FinishBuilding(flow);

  SceneLoadOptions options;
  options.logErrors = false;
  options.prefabs = [](std::string_view name) { return Stripped(Resources::LoadPrefab(name)); };
  SceneLoader::Result pool = SceneLoader::LoadPrefab("RunPool", world, nullptr, options);
  if (!pool.ok()) {
    error = pool.errors.empty() ? "cannot load the member pool" : pool.errors.front();
    return false;
  }

  const std::string path = std::string(GameModeName(mode)) + "/Level " + std::to_string(level);
  JsonDocument doc = levelFile.empty() ? Resources::Load(path) : ReadFile(levelFile);
  if (!doc) {
    error = (doc.file.empty() ? path : doc.file) + ": " + doc.error;
    return false;
  }
  SceneLoader::Result r = SceneLoader::LoadTree(*Stripped(doc), doc.file, world, levels->transform(), options);
  if (!r.ok()) {
    error = r.errors.empty() ? doc.file + ": cannot load" : r.errors.front();
    return false;
  }
  map_ = r.root;
  map_->name = "Level " + std::to_string(level);
  auto* map = map_->GetComponent<TangloLevelMap>();
  if (!map || map_->transform()->childCount() == 0) {
    error = doc.file + ": the top object needs a TangloLevelMap and the template as its first child";
    return false;
  }
  manager->selectedLevelMap.Reset(map);
  manager->currentLevel = level;
  manager->currentMode = static_cast<int>(mode);
  GameObject* templ = map_->transform()->GetChild(0)->gameObject();
  templ->SetActive(false);
  copy_ = world.Instantiate(templ, map_->transform());
  copy_->name = "map0";
  if (copy_->transform()->childCount() > 0) copy_->transform()->GetChild(0)->gameObject()->SetActive(true);
  copy_->SetActive(true);
  map->isFinished = false;
  game->isPlaying = true;
  game->isLevelDone = false;
  return true;
}

GameObject* LevelSession::playCopy() const { return copy_; }

PlayerController* LevelSession::crowd() const { return PlayerController::Instance.get(); }

GameController* LevelSession::game() const { return GameController::Instance.get(); }

}  // namespace tov::sim
