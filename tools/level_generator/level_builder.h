#pragma once
// Turns a level plan into the level's scene data.
#include "tools/level_generator/level_plan.h"
#include "tools/level_generator/scene_json.h"

namespace tov::levelgen {

Json BuildLevel(const LevelPlan& plan);

}  // namespace tov::levelgen
