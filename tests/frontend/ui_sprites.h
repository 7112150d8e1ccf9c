#pragma once
// Stand-ins for the UI art's sprites in screenshot tests: white rounded
// boxes with soft edges, registered in the sprite table and the renderer.
#include <glm/glm.hpp>
#include <string>

#include "engine/render/image.h"

namespace tov::testing {

render::Image RoundedBox(glm::vec2 size, float radius);
// Registers `name` at `size` with a rounded box of `radius` as its pixels.
void UseRoundedSprite(const std::string& name, glm::vec2 size, float radius);

}  // namespace tov::testing
