#pragma once
#include <functional>
#include <string_view>

#include "engine/scene/json_document.h"

namespace tov {

class Scene;

struct SceneLoadOptions {
  // Store the root inactive: nothing in the tree wakes until it is activated (templates).
  bool inactive = false;
  // Leave the tree in the building state; the caller wakes it with World::FinishBuilding.
  bool deferActivation = false;
  // Scene of a root that has no parent; the world's active scene when null.
  Scene* scene = nullptr;
  // Also write every error to the engine log.
  bool logErrors = true;
  // Where prefab instances come from; Resources::LoadPrefab when empty.
  std::function<JsonDocument(std::string_view name)> prefabs;
};

}  // namespace tov
