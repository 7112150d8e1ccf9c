/*
 * Lists the fields of the two scene components by name for the type builder and registers both
 * types. A field left out of Reflect is unknown to whatever reads the type through the builder.
 */
#include "engine/render/text_mesh.h"

namespace tov {

void TextMesh::Reflect(TypeBuilder<TextMesh>& t) {
  t.Field("text", &TextMesh::text)
      .Field("height", &TextMesh::height)
      .Field("color", &TextMesh::color)
      .Field("outlineColor", &TextMesh::outlineColor)
      .Field("outlineWidth", &TextMesh::outlineWidth)
      .Field("billboard", &TextMesh::billboard)
      .Field("offset", &TextMesh::offset);
}

TOV_REGISTER_COMPONENT(TextMesh)

void BlobShadowCaster::Reflect(TypeBuilder<BlobShadowCaster>& t) {
  t.Field("radius", &BlobShadowCaster::radius)
      .Field("opacity", &BlobShadowCaster::opacity)
      .Field("offset", &BlobShadowCaster::offset);
}

TOV_REGISTER_COMPONENT(BlobShadowCaster)

}  // namespace tov
