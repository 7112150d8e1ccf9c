#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera_view.h"
#include "engine/render/mesh_kind.h"
#include "engine/render/motion.h"
#include "engine/render/texture.h"
#include "engine/render/ui_list.h"

namespace tov::render {

// Sun, ambient, sky gradient and distance fog of a frame.
struct LightSettings {
  glm::vec3 direction = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));  // the way light travels
  glm::vec3 color{1.0f, 0.97f, 0.92f};
  float intensity = 0.62f;
  glm::vec3 ambient{0.47f, 0.5f, 0.6f};          // from the sky side
  glm::vec3 groundAmbient{0.36f, 0.33f, 0.35f};  // from below
  glm::vec3 skyTopColor{0.36f, 0.62f, 0.96f};
  glm::vec3 skyHorizonColor{0.78f, 0.90f, 1.0f};
  bool fog = true;
  glm::vec3 fogColor{0.78f, 0.90f, 1.0f};
  float fogStart = 30.0f;  // distance from the camera
  float fogEnd = 90.0f;
};

struct MeshInstance {
  MeshId mesh = ToMeshId(MeshKind::Cube);
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};  // alpha < 1 draws the instance blended, after the opaque ones
  // Baked character motion: a clip number of the character kind (see
  // MotionForClip) or kNoClip, and seconds since the clip started, already
  // multiplied by its play speed. `motion` wins over `clip` when set.
  int clip = kNoClip;
  Motion motion = Motion::None;
  float clipTime = 0.0f;
  float emission = 0.0f;  // 0..1: share of the colour shown unlit (glow, hit flash)
  int layer = 0;          // 0..31; drawn when the camera's culling mask has the bit
  // Layer of the frame's texture array laid over the surface in world
  // space (a detail picture that multiplies the colour); -1: plain colour.
  int textureLayer = -1;
  // Figures outlined in a darker shade of their colour (characters).
  bool outline = false;
};

// Soft round shadow on the ground under a character or object.
struct BlobShadow {
  glm::vec3 position{0.0f};  // on the ground
  float radius = 0.3f;
  float opacity = 0.35f;
  int layer = 0;
};

enum class ParticleBlend : uint8_t { Alpha, Additive };

struct Particle {
  glm::vec3 position{0.0f};
  float size = 0.1f;  // diameter in scene units
  glm::vec4 color{1.0f};
  ParticleBlend blend = ParticleBlend::Alpha;
};

// Text placed in the scene: gate numbers, floating labels.
struct TextLabel {
  glm::vec3 position{0.0f};  // centre of the text
  std::string text;          // UTF-8
  float height = 1.0f;       // scene units per pixelSize (the font's em)
  float pixelSize = 64.0f;   // size the glyphs are rasterised at
  glm::vec4 color{1.0f};
  glm::vec4 outlineColor{0.0f};                // alpha 0: no outline
  float outlineWidth = 0.0f;                   // in raster pixels
  bool billboard = false;                      // face the camera; otherwise oriented by `rotation`
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // text faces -z of this rotation
  int layer = 0;
};

// Everything drawn in one frame. Game code fills it; the backend draws it.
struct RenderFrame {
  CameraView camera;
  LightSettings light;
  std::vector<MeshInstance> meshes;
  std::vector<BlobShadow> shadows;
  std::vector<Particle> particles;
  std::vector<TextLabel> labels;
  UiList ui;
  // The pictures MeshInstance::textureLayer picks from (null: none).
  std::shared_ptr<const TextureArray> textures;

  void Clear() {
    meshes.clear();
    shadows.clear();
    particles.clear();
    labels.clear();
    ui.items.clear();
  }
  MeshInstance& Add(MeshKind kind, const glm::mat4& model, const glm::vec4& color) {
    MeshInstance& m = meshes.emplace_back();
    m.mesh = ToMeshId(kind);
    m.model = model;
    m.color = color;
    return m;
  }
};

}  // namespace tov::render
