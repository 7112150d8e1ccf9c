#pragma once
#include "engine/render/mesh_kind.h"

namespace tov::render {

// Where a mesh meets the ground and how wide its blob shadow is, at scale 1.
struct MeshFootprint {
  float bottom = 0.0f;  // local y of the lowest point
  float radius = 0.5f;  // shadow radius
};

constexpr MeshFootprint FootprintOf(MeshKind kind) {
  switch (kind) {
    case MeshKind::Cube:
    case MeshKind::Sphere:
    case MeshKind::Cylinder:
      return {-0.5f, 0.6f};
    case MeshKind::Hero:
      return {0.0f, 0.34f};
    case MeshKind::Enemy:
      return {0.0f, 0.38f};
    case MeshKind::Boss:
      return {0.0f, 0.5f};
    case MeshKind::Coin:
      return {-0.5f, 0.4f};
    case MeshKind::SpikedPillar:
      return {0.0f, 0.8f};
    case MeshKind::Hammer:
      return {-2.85f, 0.7f};
    case MeshKind::MovingBlock:
      return {0.0f, 1.0f};
    case MeshKind::Crate:
      return {0.0f, 0.7f};
    case MeshKind::Cone:
      return {0.0f, 0.35f};
    case MeshKind::Bullet:
      return {0.0f, 0.1f};
    default:
      return {0.0f, 0.5f};
  }
}

}  // namespace tov::render
