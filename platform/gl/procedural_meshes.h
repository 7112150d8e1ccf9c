#pragma once
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_kind.h"

namespace tov::gl {

// Builds the built-in mesh of a kind (sizes documented with MeshKind).
render::MeshData BuildMesh(render::MeshKind kind);

// A few-triangle version of the same shape for when it covers few pixels;
// empty for kinds that are cheap already.
render::MeshData BuildLowDetailMesh(render::MeshKind kind);

}  // namespace tov::gl
