#pragma once
#include <string>

#include "engine/render/image.h"

namespace tov::sdl {

// Writes the image as a PNG file; false with the reason in `error`.
bool WritePng(const std::string& path, const render::Image& image, std::string& error);

}  // namespace tov::sdl
