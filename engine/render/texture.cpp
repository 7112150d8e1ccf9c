#include "engine/render/texture.h"

#include <atomic>
#include <mutex>

namespace tov::render {
namespace {
// Versions are unique across arrays, so a new array at a freed one's
// address never passes for it.
uint64_t NextVersion() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace

TextureArray::TextureArray(int width, int height, int depth, TextureFormat format)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      format_(format),
      version_(NextVersion()) {
  const int layers = depth > 0 ? depth : 0;
  layers_.resize(static_cast<size_t>(layers));
  names_.resize(static_cast<size_t>(layers));
  for (Image& l : layers_) {
    l.width = width_;
    l.height = height_;
    l.pixels.assign(static_cast<size_t>(width_) * height_ * 4, 255);
  }
}

bool TextureArray::CopyLayer(int layer, const Texture2D& texture) {
  if (layer < 0 || layer >= depth()) return false;
  if (texture.width() != width_ || texture.height() != height_ || texture.format != format_)
    return false;
  if (texture.image.pixels.size() != layers_[layer].pixels.size()) return false;
  layers_[static_cast<size_t>(layer)].pixels = texture.image.pixels;
  names_[static_cast<size_t>(layer)] = texture.name;
  version_ = NextVersion();
  return true;
}

int TextureArray::FindLayer(std::string_view name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (!name.empty() && names_[i] == name) return static_cast<int>(i);
  return -1;
}

int Shader::PropertyToID(std::string_view name) {
  // Ids are handed out in the order names are first asked for, like a
  // shader compiler's property table: stable for the life of the process.
  static std::mutex mutex;
  static std::unordered_map<std::string, int> ids;
  std::lock_guard<std::mutex> lock(mutex);
  const auto [it, added] = ids.try_emplace(std::string(name), static_cast<int>(ids.size()) + 1);
  return it->second;
}

void Material::SetTexture(int propertyId, std::shared_ptr<const TextureArray> array) {
  arrays_[propertyId] = std::move(array);
}

std::shared_ptr<const TextureArray> Material::GetTextureArray(int propertyId) const {
  const auto it = arrays_.find(propertyId);
  return it != arrays_.end() ? it->second : nullptr;
}

}  // namespace tov::render
