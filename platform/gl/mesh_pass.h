#pragma once
#include <string>
#include <vector>

#include "engine/render/mesh_data.h"
#include "engine/render/render_frame.h"
#include "platform/gl/frame_uniforms.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/render_stats.h"
#include "platform/gl/shader_program.h"

namespace tov::gl {

// Draws mesh instances: culled by layer and view, opaque ones grouped by mesh
// (one instanced draw per mesh), blended ones back to front in runs.
class MeshPass {
 public:
  explicit MeshPass(const GlApi& gl) : gl_(gl) {}
  MeshPass(const MeshPass&) = delete;
  MeshPass& operator=(const MeshPass&) = delete;
  ~MeshPass();

  bool Initialize(std::string& error);
  // Returns the id of the new mesh (the next free one).
  render::MeshId Upload(const render::MeshData& mesh);
  size_t MeshCount() const { return meshes_.size(); }
  // Instances of `mesh` that cover fewer than `pixels` of screen height draw
  // `lowDetail` instead.
  void SetLowDetail(render::MeshId mesh, render::MeshId lowDetail, float pixels);

  // Culls, sorts and uploads this frame's instances.
  void Prepare(const render::RenderFrame& frame, const FrameUniforms& u, RenderStats& stats);
  void DrawOpaque(const FrameUniforms& u, RenderStats& stats);
  void DrawTransparent(const FrameUniforms& u, RenderStats& stats);

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    render::MeshId lowDetail = 0;
    float lowDetailBelowPixels = 0.0f;  // 0: no low-detail version
  };
  struct Visible {
    uint32_t instance;
    render::MeshId mesh;  // after the detail choice
    float depth;
  };
  struct InstanceGpu {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 motion;  // kind, seconds, emission, unused
  };
  struct Run {
    render::MeshId mesh;
    size_t first;
    size_t count;
    float nearest = 0.0f;  // depth of the closest instance centre
  };

  void SetUniforms(const FrameUniforms& u);
  // Uploads the frame's texture array when it is new or has changed.
  void SyncTextures(const render::RenderFrame& frame, RenderStats& stats);
  static constexpr int kTextureUnit = 5;  // clear of the label and UI passes' units
  void DrawRuns(const std::vector<Run>& runs, RenderStats& stats);

  const GlApi& gl_;
  ShaderProgram program_;
  std::vector<GpuMesh> meshes_;
  GLuint instanceVbo_ = 0;
  GLuint arrayTexture_ = 0;
  const render::TextureArray* uploadedArray_ = nullptr;
  uint64_t uploadedVersion_ = 0;
  int textureLayers_ = 0;
  size_t instanceCapacity_ = 0;
  std::vector<InstanceGpu> staging_;
  std::vector<Run> opaqueRuns_, transparentRuns_;
  // Scratch for sorting.
  std::vector<Visible> visible_;
  std::vector<size_t> bucketStart_, cursor_;
  std::vector<float> nearest_;
  std::vector<Visible> blended_;
};

}  // namespace tov::gl
