#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace tov::render {

// Body part a vertex belongs to; the renderer swings parts about their pivot
// to pose a figure. Rigid meshes use kRigid everywhere.
enum class BodyPart : uint8_t {
  Rigid,    // moves with the whole body
  LeftLeg,  // pivot at the hip
  RightLeg,
  LeftArm,   // pivot at the shoulder, swings freely
  RightArm,  // also carries a melee weapon
  Head,
  GunArms,  // both arms and the gun held forward as one piece
  Static    // never posed (stands, bases)
};

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};     // zero length: drawn unlit
  glm::u8vec4 color{255, 255, 255, 255};  // alpha: how much the instance colour applies
  glm::vec3 pivot{0.0f};
  BodyPart part = BodyPart::Rigid;
};

// Triangle mesh on the CPU. For every triangle (a, b, c), cross(b - a, c - a)
// points out of the surface.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

}  // namespace tov::render
