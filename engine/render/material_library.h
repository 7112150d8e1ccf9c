#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/engine_system.h"
#include "engine/render/texture.h"

namespace tov {

// The world's textures and materials. Textures are read by name from
// content/textures/ through a decoder the platform installs (the engine
// decodes no picture format itself); materials are made on first ask.
//
// A texture that is missing, unreadable or of the wrong size never stops
// the game: it comes back as a flat light-grey stand-in (which leaves the
// surface its plain colour) and one log line names the file and the fault.
class MaterialLibrary : public EngineSystem {
 public:
  // Reads the picture `name` into `image`; false with the reason in `error`.
  using Decoder =
      std::function<bool(std::string_view name, render::Image& image, std::string& error)>;

  static constexpr int kFallbackSize = 4;

  void SetDecoder(Decoder decoder) { decoder_ = std::move(decoder); }
  // Used by libraries without a decoder of their own (the platform sets it
  // once for the game's windows and screenshots; headless play has none,
  // and then every texture is flat without a log line).
  static void SetDefaultDecoder(Decoder decoder);

  // Loaded once per name and kept.
  std::shared_ptr<const render::Texture2D> Texture(std::string_view name);
  render::Material& Material(std::string_view name);
  // Null when no material of that name was made.
  const render::Material* FindMaterial(std::string_view name) const;

  // A flat texture of the given size for `name`.
  static std::shared_ptr<render::Texture2D> Flat(std::string name, int width, int height);

  // The world's library; made and added on first use.
  static MaterialLibrary& Of(World& world);

 private:
  Decoder decoder_;
  std::unordered_map<std::string, std::shared_ptr<const render::Texture2D>> textures_;
  std::unordered_map<std::string, std::unique_ptr<render::Material>> materials_;
};

}  // namespace tov
