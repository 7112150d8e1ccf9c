#pragma once
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_kind.h"

namespace tov::gl {

// Builds the built-in mesh of a kind (sizes documented with MeshKind).
render::MeshData BuildMesh(render::MeshKind kind);

}  // namespace tov::gl
