/*
 * Keeps one shared registry of sprites, found by name through a map and by id through a list of
 * names. Register adds or updates entries under a mutex and nothing is removed, so ids stay fixed
 * and the pointers Find returns still point to their entries after the lock is released.
 */
#include "engine/ui/sprite_table.h"

#include <cmath>

#include "engine/core/log.h"

namespace tov {

SpriteTable& SpriteTable::Get() {
  static SpriteTable table;
  return table;
}

SpriteId SpriteTable::Register(std::string_view name, glm::vec2 size) {
  return Register(name, size, glm::vec4(0.0f));
}

namespace {
bool BorderFits(glm::vec2 size, glm::vec4 border) {
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(border[i]) || border[i] < 0.0f) return false;
  // Left and right count against the width, top and bottom against the height: 32 + 32 fits a
  // width of 64 with no middle left, 40 + 30 does not.
  return border.x + border.z <= size.x && border.y + border.w <= size.y;
}
}  // namespace

SpriteId SpriteTable::Register(std::string_view name, glm::vec2 size, glm::vec4 border) {
  if (name.empty() || !std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 0.0f ||
      size.y < 0.0f) {
    Log::Error("SpriteTable: refused sprite '" + std::string(name) + "' of size " +
               std::to_string(size.x) + " x " + std::to_string(size.y) +
               " (needs a name and a non-negative size)");
    return 0;
  }
  if (!BorderFits(size, border)) {
    Log::Error("SpriteTable: sprite '" + std::string(name) + "' has slice borders " +
               std::to_string(border.x) + ", " + std::to_string(border.y) + ", " +
               std::to_string(border.z) + ", " + std::to_string(border.w) +
               " that do not fit its size; it draws unsliced");
    border = glm::vec4(0.0f);
  }
  std::lock_guard lock(mutex_);
  auto it = byName_.find(name);
  if (it != byName_.end()) {
    // Updating in place keeps the id and the pointers handed out earlier.
    it->second.size = size;
    it->second.border = border;
    return it->second.id;
  }
  SpriteInfo info;
  // The first sprite gets 1, as 0 means none, so id - 1 is the index in byId_.
  info.id = static_cast<SpriteId>(byId_.size() + 1);
  info.name = std::string(name);
  info.size = size;
  info.border = border;
  byId_.push_back(info.name);
  byName_.emplace(info.name, info);
  return info.id;
}

const SpriteInfo* SpriteTable::Find(std::string_view name) const {
  std::lock_guard lock(mutex_);
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : &it->second;
}

const SpriteInfo* SpriteTable::Find(SpriteId id) const {
  std::lock_guard lock(mutex_);
  if (id == 0 || id > byId_.size()) return nullptr;
  auto it = byName_.find(byId_[id - 1]);
  return it == byName_.end() ? nullptr : &it->second;
}

SpriteId SpriteTable::IdOf(std::string_view name) const {
  if (name.empty()) return 0;
  // Find takes the mutex itself, so it must not be held here: one thread cannot lock a std::mutex
  // twice.
  const SpriteInfo* s = Find(name);
  return s ? s->id : 0;
}

std::vector<SpriteInfo> SpriteTable::All() const {
  std::lock_guard lock(mutex_);
  std::vector<SpriteInfo> out;
  for (const std::string& n : byId_) out.push_back(byName_.at(n));
  return out;
}

}  // namespace tov
