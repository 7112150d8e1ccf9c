#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/sprite_source.h"

namespace tov::svg {

// The UI's vector art: every .svg file under a folder, drawn with librsvg.
// A picture's name is its path below the folder without ".svg"
// ("coin", "buttons/green"); its size in canvas units is the file's width
// and height (or its viewBox); nine-slice borders come from an attribute of
// the root element, data-slice="left top right bottom", in the same units.
class SvgSpriteSource : public SpriteSource {
 public:
  explicit SvgSpriteSource(std::filesystem::path folder) : folder_(std::move(folder)) {}
  // Sorted by name. A folder that cannot be read gives a log line and none.
  std::vector<SpriteArt> Load(float scale) override;

 private:
  std::filesystem::path folder_;
};

// One file drawn at `scale` pixels per unit. A file that is missing, is not
// SVG, has no size or is absurdly large comes back as a placeholder (a
// magenta checkerboard) with a log line naming the file and the fault.
SpriteArt LoadSvgSprite(const std::filesystem::path& file, std::string name, float scale);

// The stand-in for a picture that could not be read.
SpriteArt PlaceholderSprite(std::string name, glm::vec2 size, float scale);

}  // namespace tov::svg
