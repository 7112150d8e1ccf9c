#pragma once
#include <glm/glm.hpp>
#include <string>

namespace tov::sdl {

constexpr int kMaxPictureSide = 8192;

// "WxH" (also "W×H" or "WXH") with whole sides of 1 to kMaxPictureSide
// pixels; false with a message naming what was wrong.
bool ParseSizeArg(const std::string& text, glm::ivec2& size, std::string& error);

}  // namespace tov::sdl
