/*
 * Turns a texture name into pixels by way of LoadSvgSprite at one pixel per unit, reporting its
 * placeholder as a failure instead of passing the checkerboard on.
 */
#include "platform/svg/svg_texture.h"

#include "platform/svg/svg_sprite_source.h"

namespace tov::svg {

bool LoadSvgTexture(const std::filesystem::path& folder, std::string_view name,
                    render::Image& image, std::string& error) {
  // Checked before joining, since an absolute right-hand path would replace `folder` altogether.
  if (name.empty() || name.find("..") != std::string_view::npos || name.front() == '/') {
    error = "not a texture name";
    return false;
  }
  const std::filesystem::path file = folder / (std::string(name) + ".svg");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no picture " + file.string();
    return false;
  }
  SpriteArt art = LoadSvgSprite(file, std::string(name), 1.0f);
  if (art.placeholder) {
    error = file.string() + " is not a readable SVG picture";
    return false;
  }
  image = std::move(art.pixels);
  return true;
}

}  // namespace tov::svg
