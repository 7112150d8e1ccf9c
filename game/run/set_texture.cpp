/*
 * Packs the listed pictures into one texture array and binds it to each listed material. Layer i
 * belongs to textures[i], and that order holds even when a picture cannot be copied.
 */
#include "game/run/set_texture.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material_library.h"

namespace tov {

void SetTexture::Start() {
  texArrayHashId = render::Shader::PropertyToID(TexArrayStringName);
  if (applyOnStart) SetTextures();
}

void SetTexture::SetTextures() {
  // Lets SetTextures be called before Start has looked up the id.
  if (texArrayHashId == 0) texArrayHashId = render::Shader::PropertyToID(TexArrayStringName);
  MaterialLibrary& library = MaterialLibrary::Of(gameObject()->world());
  std::vector<std::shared_ptr<const render::Texture2D>> pictures;
  pictures.reserve(textures.size());
  for (const std::string& name : textures) pictures.push_back(library.Texture(name));
  if (pictures.empty()) {
    Log::Warning("SetTexture: no textures to build the array from", gameObject()->name);
    return;
  }
  // The array takes the first picture's size. A picture that could not be
  // read is a tiny flat stand-in, so the size comes from the first real one.
  const render::Texture2D* sizer = pictures.front().get();
  for (const auto& p : pictures)
    if (!p->fallback) {
      sizer = p.get();
      break;
    }
  textureArray = std::make_shared<render::TextureArray>(
      sizer->width(), sizer->height(), static_cast<int>(pictures.size()), sizer->format);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const render::Texture2D& p = *pictures[i];
    if (textureArray->CopyLayer(static_cast<int>(i), p)) continue;
    if (!p.fallback)
      Log::Warning("SetTexture: texture \"" + p.name + "\" is " + std::to_string(p.width()) + "x" +
                       std::to_string(p.height()) + ", the array's layers are " +
                       std::to_string(textureArray->width()) + "x" +
                       std::to_string(textureArray->height()) + "; its layer is drawn flat",
                   gameObject()->name);
    // Fills the layer with a flat picture of the array's own size, so later layers keep their
    // indices.
    textureArray->CopyLayer(
        static_cast<int>(i),
        *MaterialLibrary::Flat(p.name, textureArray->width(), textureArray->height()));
  }
  // Runs last, so the materials receive the completed array.
  for (const std::string& name : materials) SetTexArray(library.Material(name));
}

void SetTexture::SetTexArray(render::Material& mat) {
  mat.SetTexture(texArrayHashId, textureArray);
}

TOV_REGISTER_COMPONENT(SetTexture)

}  // namespace tov
