#pragma once
#include "engine/render/mesh_data.h"
#include "engine/render/mesh_kind.h"

namespace tov::gl {

// The track's parts and the scenery beside it (TrackFloor … Hill); empty
// for any other kind.
render::MeshData BuildSceneryMesh(render::MeshKind kind);

}  // namespace tov::gl
