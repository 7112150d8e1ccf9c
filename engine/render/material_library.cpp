/*
 * Hands out textures and materials by name, creating each on first request and keeping it in a
 * map. Texture uses the library's own decoder or else the shared default, and falls back to Flat
 * when no usable picture results. Of attaches a library to a world, so its callers share those
 * maps.
 */
#include "engine/render/material_library.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace tov {
namespace {
MaterialLibrary::Decoder& DefaultDecoder() {
  // A local static is built on the first call, so it is ready even during another file's static
  // initialisation.
  static MaterialLibrary::Decoder decoder;
  return decoder;
}
}  // namespace

void MaterialLibrary::SetDefaultDecoder(Decoder decoder) {
  DefaultDecoder() = std::move(decoder);
}

std::shared_ptr<render::Texture2D> MaterialLibrary::Flat(std::string name, int width, int height) {
  auto t = std::make_shared<render::Texture2D>();
  t->name = std::move(name);
  t->image.width = width > 0 ? width : kFallbackSize;
  t->image.height = height > 0 ? height : kFallbackSize;
  // Light grey reads as "no detail" in the mesh shader (see mesh_pass.cpp).
  t->image.pixels.assign(static_cast<size_t>(t->image.width) * t->image.height * 4, 217);
  // Bytes 3, 7, 11 and so on are alpha, made opaque over the grey fill.
  for (size_t i = 3; i < t->image.pixels.size(); i += 4) t->image.pixels[i] = 255;
  t->fallback = true;
  return t;
}

std::shared_ptr<const render::Texture2D> MaterialLibrary::Texture(std::string_view name) {
  const std::string key(name);
  if (const auto it = textures_.find(key); it != textures_.end()) return it->second;
  std::shared_ptr<const render::Texture2D> made;
  const Decoder& decode = decoder_ ? decoder_ : DefaultDecoder();
  if (decode) {
    render::Image image;
    std::string error;
    if (decode(name, image, error) && !image.Empty() &&
        image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4) {
      auto t = std::make_shared<render::Texture2D>();
      t->name = key;
      t->image = std::move(image);
      made = t;
    } else {
      if (error.empty()) error = "the picture is empty";
      Log::Warning("texture \"" + key + "\": " + error + "; the surface is drawn flat",
                   "MaterialLibrary");
    }
  }
  if (!made) made = Flat(key, kFallbackSize, kFallbackSize);
  // Fallbacks are cached too: a failed name warns once and is not decoded again, even if a decoder
  // is installed later.
  textures_.emplace(key, made);
  return made;
}

render::Material& MaterialLibrary::Material(std::string_view name) {
  // The map holds pointers, so returned references survive rehashing as more materials are added.
  auto& slot = materials_[std::string(name)];
  if (!slot) slot = std::make_unique<render::Material>(std::string(name));
  return *slot;
}

const render::Material* MaterialLibrary::FindMaterial(std::string_view name) const {
  const auto it = materials_.find(std::string(name));
  return it != materials_.end() ? it->second.get() : nullptr;
}

MaterialLibrary& MaterialLibrary::Of(World& world) {
  if (auto* lib = world.GetSystem<MaterialLibrary>()) return *lib;
  auto lib = std::make_unique<MaterialLibrary>();
  // Taken before the move, which leaves lib null.
  MaterialLibrary& ref = *lib;
  world.AddSystem(std::move(lib));
  return ref;
}

}  // namespace tov
