#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tov {

using SpriteId = uint32_t;  // 0: no sprite (same numbering as render::SpriteId)

struct SpriteInfo {
  SpriteId id = 0;
  std::string name;
  glm::vec2 size{0.0f};  // pixels of the picture
  // Nine-slice borders in the picture's pixels (left, top, right, bottom):
  // the parts a Sliced image keeps at their size. All zero: no slicing.
  glm::vec4 border{0.0f};
};

// Names, ids and pixel sizes of the UI's sprites. The content loader fills
// it; Image::SetNativeSize and layout read it; the renderer maps ids to
// textures. Process-wide, since sprites are content.
class SpriteTable {
 public:
  static SpriteTable& Get();

  // Adds or updates a sprite and returns its id (stable per name).
  // A negative or non-finite size is refused with a log line (id 0).
  SpriteId Register(std::string_view name, glm::vec2 size);
  // The same with nine-slice borders; borders that are negative or wider
  // (taller) together than the picture are refused with a log line and the
  // sprite is kept without slicing.
  SpriteId Register(std::string_view name, glm::vec2 size, glm::vec4 border);
  const SpriteInfo* Find(std::string_view name) const;
  const SpriteInfo* Find(SpriteId id) const;
  SpriteId IdOf(std::string_view name) const;  // 0 when unknown
  std::vector<SpriteInfo> All() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, SpriteInfo, std::less<>> byName_;
  std::vector<std::string> byId_;  // index id − 1
};

}  // namespace tov
