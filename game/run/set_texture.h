#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/render/texture.h"

namespace tov {

// Builds one texture array out of several pictures and hands it to shared
// materials, so every surface of those materials picks its picture by layer
// number: the run's track, ground and scenery textures.
//
// `textures` names pictures under content/textures/ (without extension);
// `materials` names the materials of the world's MaterialLibrary.
class SetTexture : public Component {
 public:
  std::vector<std::string> textures;
  std::vector<std::string> materials;
  bool applyOnStart = true;
  std::string TexArrayStringName = "_TextureArray";
  int texArrayHashId = 0;
  std::shared_ptr<render::TextureArray> textureArray;

  void Start() override;
  // Builds the array from `textures` and gives it to every material.
  void SetTextures();
  void SetTexArray(render::Material& mat);

  static void Reflect(TypeBuilder<SetTexture>& t) {
    t.Field("textures", &SetTexture::textures)
        .Field("materials", &SetTexture::materials)
        .Field("applyOnStart", &SetTexture::applyOnStart)
        .Field("TexArrayStringName", &SetTexture::TexArrayStringName);
  }
};

}  // namespace tov
