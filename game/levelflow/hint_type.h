#pragma once
#include <glm/glm.hpp>

#include "engine/core/field_codec.h"

namespace tov {

// How a level's hint is shown.
enum class HintType { Text = 0, Image = 1, NoHint = 2, Other = 3 };

// Hint check points of drag-to-solve maps. Declared for the maps' OnDrag;
// no map of this game implements them.
class IHint {
 public:
  virtual ~IHint() = default;
  virtual void ShowHint() = 0;
};

class IHintCheckPoint {
 public:
  virtual ~IHintCheckPoint() = default;
  virtual bool IsPassed() = 0;
  virtual glm::vec3 GetPos() = 0;
};

}  // namespace tov

TOV_ENUM_NAMES(tov::HintType, {tov::HintType::Text, "Text"}, {tov::HintType::Image, "Image"},
               {tov::HintType::NoHint, "NoHint"}, {tov::HintType::Other, "Other"})
