#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/image.h"

namespace tov::render {

enum class TextureFormat : uint8_t { RGBA32 };

// A picture the renderer samples: 8-bit RGBA, rows top to bottom.
struct Texture2D {
  std::string name;
  TextureFormat format = TextureFormat::RGBA32;
  Image image;
  bool fallback = false;  // a flat stand-in for a picture that could not be read

  int width() const { return image.width; }
  int height() const { return image.height; }
};

// Layers of one size and format, sampled by layer number. No mipmap chain:
// the renderer filters linearly and builds its own when it uploads.
class TextureArray {
 public:
  TextureArray(int width, int height, int depth, TextureFormat format);

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return static_cast<int>(layers_.size()); }
  TextureFormat format() const { return format_; }
  // Changes whenever a layer changes, so a backend knows to upload again.
  uint64_t version() const { return version_; }

  // Copies `texture` into `layer`. False (layer left as it was) when the
  // layer is out of range or the texture's size or format differ.
  bool CopyLayer(int layer, const Texture2D& texture);
  const Image& Layer(int layer) const { return layers_.at(static_cast<size_t>(layer)); }
  // Name of the texture copied into each layer ("" for none).
  const std::string& LayerName(int layer) const { return names_.at(static_cast<size_t>(layer)); }
  // Layer that holds the texture of that name, or -1.
  int FindLayer(std::string_view name) const;

 private:
  int width_, height_;
  TextureFormat format_;
  std::vector<Image> layers_;
  std::vector<std::string> names_;
  uint64_t version_;
};

// Shader property names turned into ids, as materials key their values.
struct Shader {
  static int PropertyToID(std::string_view name);
};

// A surface's shared settings: textures and texture arrays by property id.
class Material {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  void SetTexture(int propertyId, std::shared_ptr<const TextureArray> array);
  // Null when the property holds none.
  std::shared_ptr<const TextureArray> GetTextureArray(int propertyId) const;

 private:
  std::string name_;
  std::unordered_map<int, std::shared_ptr<const TextureArray>> arrays_;
};

}  // namespace tov::render
