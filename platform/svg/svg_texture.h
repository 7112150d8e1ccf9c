#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/render/image.h"

namespace tov::svg {

// Reads the texture `name` from `folder`/<name>.svg, drawn at the file's own
// size with librsvg. False with the reason (naming the file) when the file
// is missing or not readable SVG.
bool LoadSvgTexture(const std::filesystem::path& folder, std::string_view name,
                    render::Image& image, std::string& error);

}  // namespace tov::svg
