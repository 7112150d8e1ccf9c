/*
 * Draws instanced meshes with OpenGL and poses characters in the vertex shader. Upload turns mesh
 * data into GPU buffers and returns an id, the index by which instances name their mesh. Prepare
 * must run before a frame's draw calls: it syncs textures, culls, picks a detail level and fills
 * one shared instance buffer, opaque instances first and blended ones after them. DrawOpaque and
 * DrawTransparent then walk the runs Prepare left behind. The opaque draw belongs first, because
 * blended instances test depth but do not write it.
 */
#include "platform/gl/mesh_pass.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace tov::gl {

namespace {

// One vertex as the buffer holds it, 44 bytes: position at 0, normal at 12, colour at 24, pivot at
// 28. A new field also needs an attribute in Upload and an input in the vertex shader.
struct GpuVertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
  float pivot[4];  // xyz pivot, w body part
};

// Locations 0 to 3 come from GpuVertex and 4 to 9 from InstanceGpu, so the numbers must match
// Upload and DrawRuns. A vertex is posed in model space first, its part turned about the pivot and
// then the whole body leaned, and only afterwards placed by the instance matrix. The motion
// branches compare with the numeric values of render::Motion, which Prepare writes as floats, so
// renumbering that enum means changing them too. A vertex with a near-zero normal skips lighting
// and keeps its plain colour.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aPivot;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iMotion;

uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFog;

// Light is worked out per vertex: the meshes are low-poly with flat faces,
// so it looks the same as per pixel, and the software renderer shades a
// fraction of the pixels' cost. Pixels only add the texture and the fog.
out vec3 vColor;
out float vAlpha;
out float vFog;
out vec2 vUv;
out float vLayer;

vec3 RotX(vec3 p, float a) {
  float c = cos(a), s = sin(a);
  return vec3(p.x, c * p.y - s * p.z, s * p.y + c * p.z);
}

// Positive angles turn the top of a part towards +z (forward), so a hanging
// limb swings back. Parts: 1/2 legs, 3/4 free arms, 5 head, 6 gun and arms.
void Pose(int motion, float t, int part, vec3 pivot, inout vec3 p, inout vec3 n) {
  if (motion == 0 || part == 7) return;
  float limb = 0.0;
  vec3 shift = vec3(0.0);
  float lean = 0.0;
  float bob = 0.0;
  if (motion == 1) {  // run
    float ph = t * 6.2831853 * 1.8;
    float s = sin(ph);
    if (part == 1) limb = 0.75 * s;
    else if (part == 2) limb = -0.75 * s;
    else if (part == 3) limb = -0.65 * s;
    else if (part == 4) limb = 0.65 * s;
    else if (part == 5) limb = 0.05 * sin(2.0 * ph);
    else if (part == 6) limb = 0.07 * sin(2.0 * ph);
    bob = 0.045 * abs(cos(ph));
    lean = 0.16;
  } else if (motion == 2) {  // shoot: recoil once per half second of clip time
    float u = fract(t * 2.0);
    float kick = exp(-u * 9.0);
    if (part == 1) limb = -0.18;
    else if (part == 2) limb = 0.22;
    else if (part == 6) { limb = -0.4 * kick; shift = vec3(0.0, 0.0, -0.07 * kick); }
    else if (part == 5) limb = -0.08 * kick;
    lean = -0.06 * kick;
  } else if (motion == 3) {  // idle: breathing
    float br = sin(t * 2.4);
    if (part == 3) limb = 0.06 * br;
    else if (part == 4) limb = -0.06 * br;
    else if (part == 5) limb = 0.04 * sin(t * 1.3);
    else if (part == 6) limb = 0.12 + 0.03 * br;
    bob = 0.006 * (br + 1.0);
  } else if (motion == 4) {  // melee attack: wind up, slam, recover
    float u = fract(t / 0.8);
    float up = smoothstep(0.0, 0.5, u);
    float slam = smoothstep(0.5, 0.62, u);
    float back = smoothstep(0.62, 1.0, u);
    float arm = mix(mix(0.0, -2.6, up), -0.7, slam);
    arm = mix(arm, 0.0, back);
    if (part == 4) limb = arm;
    else if (part == 3) limb = -0.5 * up * (1.0 - back);
    else if (part == 1) limb = -0.3;
    else if (part == 2) limb = 0.25;
    lean = 0.22 * slam * (1.0 - back) - 0.06 * up * (1.0 - slam);
  } else if (motion == 5) {  // dead: fall on the back
    float k = clamp(t / 0.4, 0.0, 1.0);
    k = k * k * (3.0 - 2.0 * k);
    if (part == 3) limb = -1.3 * k;
    else if (part == 4) limb = -1.1 * k;
    else if (part == 6) limb = -0.9 * k;
    else if (part == 1) limb = -0.3 * k;
    else if (part == 2) limb = 0.2 * k;
    lean = -1.5708 * k;
    bob = 0.12 * k;
  }
  if (part != 0) {
    p = pivot + RotX(p - pivot, limb) + shift;
    n = RotX(n, limb);
  }
  p = RotX(p, lean) + vec3(0.0, bob, 0.0);
  n = RotX(n, lean);
}

vec3 Shade(vec3 color, vec3 world, vec3 n, float emission, bool outline) {
  float ndl = max(dot(n, -uLightDir), 0.0);
  float key = smoothstep(0.0, 1.0, ndl);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 v = normalize(uCameraPos - world);
  float facing = abs(dot(n, v));
  float rim = pow(1.0 - facing, 3.0);
  vec3 lit = color * (ambient + uLightColor * key);
  if (outline) {
    // Characters: a bright rim against the light and a dark edge where the
    // surface turns away, so small figures read on any ground.
    lit += rim * 0.55 * uLightColor * (0.4 + 0.6 * max(dot(n, uLightDir) + 0.3, 0.0));
    lit *= mix(0.55, 1.0, smoothstep(0.08, 0.3, facing));
  } else {
    lit += rim * 0.12 * uAmbientSky;
  }
  return mix(lit, color, clamp(emission, 0.0, 1.0));
}

void main() {
  vec3 p = aPos;
  vec3 n = aNormal;
  Pose(int(iMotion.x + 0.5), iMotion.y, int(aPivot.w + 0.5), aPivot.xyz, p, n);
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(p, 1.0);
  vec3 color = aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a);
  bool lit = dot(aNormal, aNormal) > 0.25;
  vec3 wn = lit ? normalize(mat3(model) * n) : vec3(0.0, 1.0, 0.0);
  // z's whole part: 1 for an outlined figure; w: texture layer + 1 (0: none).
  vColor = lit ? Shade(color, world.xyz, wn, fract(iMotion.z), iMotion.z >= 1.0) : color;
  vAlpha = iColor.a;
  vLayer = iMotion.w - 1.0;
  // World-space mapping: tops take x/z, sides the plane they face.
  vec3 an = abs(wn);
  vUv = (an.y > 0.6 ? world.xz : (an.x > an.z ? world.zy : world.xy)) * 0.25;
  float d = distance(uCameraPos, world.xyz);
  vFog = uFog.z > 0.5 ? clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) : 0.0;
  gl_Position = uViewProj * world;
}
)";

// Fog is mixed in before the multiply by alpha, so the fog colour fades with the surface as well.
// The premultiplied result is what the blend function in DrawTransparent expects.
const char* kFragmentShader = R"(#version 330 core
in vec3 vColor;
in float vAlpha;
in float vFog;
in vec2 vUv;
in float vLayer;

uniform sampler2DArray uTextures;
uniform float uHasTextures;
uniform vec3 uFogColor;

out vec4 oColor;

void main() {
  vec3 color = vColor;
  // The pictures are detail around light grey (217), which leaves the colour as is.
  if (uHasTextures > 0.5 && vLayer > -0.5)
    color *= texture(uTextures, vec3(vUv, vLayer)).rgb * (255.0 / 217.0);
  color = mix(color, uFogColor, vFog);
  oColor = vec4(color * vAlpha, vAlpha);
}
)";

// Planes of the view volume (inside: dot(plane.xyz, p) + plane.w >= 0).
void FrustumPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
  // glm stores columns, so a fixed second index collects one row of the matrix. A point is inside
  // when x, y and z lie between -w and w in clip space, and each of these six conditions becomes
  // row 3 plus or minus another row.
  const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  planes[0] = r3 + r0;
  planes[1] = r3 - r0;
  planes[2] = r3 + r1;
  planes[3] = r3 - r1;
  planes[4] = r3 + r2;
  planes[5] = r3 - r2;
  for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

bool IsFigure(render::MeshId mesh) {
  return mesh == render::ToMeshId(render::MeshKind::Hero) ||
         mesh == render::ToMeshId(render::MeshKind::Enemy) ||
         mesh == render::ToMeshId(render::MeshKind::Boss);
}

// An explicit motion wins over the clip. The cast to MeshKind makes sense only for ids below
// kFirstCustomMesh, so custom meshes leave before it and stay still unless the instance names a
// motion itself.
render::Motion ResolveMotion(const render::MeshInstance& m) {
  if (m.motion != render::Motion::None) return m.motion;
  if (m.clip == render::kNoClip || m.mesh >= render::kFirstCustomMesh) return render::Motion::None;
  return render::MotionForClip(static_cast<render::MeshKind>(m.mesh), m.clip);
}

}  // namespace

MeshPass::~MeshPass() {
  for (GpuMesh& m : meshes_) {
    gl_.DeleteVertexArrays(1, &m.vao);
    gl_.DeleteBuffers(1, &m.vbo);
    gl_.DeleteBuffers(1, &m.ibo);
  }
  if (instanceVbo_ != 0) gl_.DeleteBuffers(1, &instanceVbo_);
  if (arrayTexture_ != 0) gl_.DeleteTextures(1, &arrayTexture_);
}

// Sets textureLayers_ on each path, since Prepare and SetUniforms use it to decide whether
// instances may be textured. A frame without textures sets it to 0 but keeps the GL texture, so
// the same array can come back later without an upload.
void MeshPass::SyncTextures(const render::RenderFrame& frame, RenderStats& stats) {
  const render::TextureArray* array = frame.textures.get();
  if (array == nullptr || array->depth() == 0) {
    textureLayers_ = 0;
    return;
  }
  if (array == uploadedArray_ && array->version() == uploadedVersion_) {
    textureLayers_ = array->depth();
    return;
  }
  if (arrayTexture_ == 0) gl_.GenTextures(1, &arrayTexture_);
  gl_.ActiveTexture(GL_TEXTURE0 + kTextureUnit);
  gl_.BindTexture(GL_TEXTURE_2D_ARRAY, arrayTexture_);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, array->width(), array->height(), array->depth(),
                 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  for (int layer = 0; layer < array->depth(); ++layer)
    gl_.TexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, array->width(), array->height(), 1,
                      GL_RGBA, GL_UNSIGNED_BYTE, array->Layer(layer).pixels.data());
  // Distant track would shimmer without a mip chain; the array has none of
  // its own, so the renderer makes one. One level per pixel (not a blend of
  // two): half the texture reads on the software renderer, and the pictures'
  // soft detail shows no seam where the level changes.
  gl_.GenerateMipmap(GL_TEXTURE_2D_ARRAY);
  gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // The shader takes texture coordinates from world positions times 0.25, so they run far outside
  // 0 to 1 and one picture covers 4 units. Clamping would smear its edge over the rest.
  gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl_.TexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  gl_.ActiveTexture(GL_TEXTURE0);
  uploadedArray_ = array;
  uploadedVersion_ = array->version();
  textureLayers_ = array->depth();
  ++stats.textureUploads;
}

bool MeshPass::Initialize(std::string& error) {
  if (!program_.Build(gl_, "mesh", kVertexShader, kFragmentShader, error)) return false;
  gl_.GenBuffers(1, &instanceVbo_);
  return true;
}

// The id is the index in meshes_, and nothing is removed from it, so ids stay valid for the life
// of the pass. Built-in meshes have to be uploaded in MeshKind order, before custom ones, because
// ResolveMotion reads the kind straight from the id.
render::MeshId MeshPass::Upload(const render::MeshData& mesh) {
  std::vector<GpuVertex> vertices(mesh.vertices.size());
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const render::MeshVertex& v = mesh.vertices[i];
    GpuVertex& g = vertices[i];
    for (int k = 0; k < 3; ++k) {
      g.position[k] = v.position[k];
      g.normal[k] = v.normal[k];
      g.pivot[k] = v.pivot[k];
    }
    g.pivot[3] = static_cast<float>(v.part);
    for (int k = 0; k < 4; ++k) g.color[k] = v.color[k];
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  // The bounding sphere sits at the centre of the box and reaches the farthest vertex: a centred
  // unit cube gets centre 0 and radius 0.866. An empty mesh keeps radius 0 and index count 0, and
  // DrawRuns skips it.
  GpuMesh m;
  if (!mesh.vertices.empty()) {
    m.centre = (lo + hi) * 0.5f;
    for (const render::MeshVertex& v : mesh.vertices)
      m.radius = std::max(m.radius, glm::length(v.position - m.centre));
  }
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
  gl_.GenVertexArrays(1, &m.vao);
  gl_.GenBuffers(1, &m.vbo);
  gl_.GenBuffers(1, &m.ibo);
  gl_.BindVertexArray(m.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_STATIC_DRAW);
  // The element buffer binding is recorded in the bound vertex array, so it has to happen while
  // m.vao is bound.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(GpuVertex);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, position)));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
  gl_.EnableVertexAttribArray(2);
  gl_.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, color)));
  gl_.EnableVertexAttribArray(3);
  gl_.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GpuVertex, pivot)));
  // These attributes advance once per instance. Their pointers are left to DrawRuns, because they
  // depend on where a run starts in the instance buffer.
  for (GLuint loc = 4; loc <= 9; ++loc) {
    gl_.EnableVertexAttribArray(loc);
    gl_.VertexAttribDivisor(loc, 1);
  }
  gl_.BindVertexArray(0);
  meshes_.push_back(m);
  return static_cast<render::MeshId>(meshes_.size() - 1);
}

// Unknown ids change nothing, so both meshes must be uploaded first. Prepare follows the link once
// and does not look at the low-detail mesh's own replacement.
void MeshPass::SetLowDetail(render::MeshId mesh, render::MeshId lowDetail, float pixels) {
  if (mesh >= meshes_.size() || lowDetail >= meshes_.size()) return;
  meshes_[mesh].lowDetail = lowDetail;
  meshes_[mesh].lowDetailBelowPixels = pixels;
}

void MeshPass::Prepare(const render::RenderFrame& frame, const FrameUniforms& u,
                       RenderStats& stats) {
  // Comes first because write below checks texture layers against textureLayers_.
  SyncTextures(frame, stats);
  glm::vec4 planes[6];
  FrustumPlanes(u.viewProj, planes);
  const size_t meshCount = meshes_.size();
  visible_.clear();
  blended_.clear();
  bucketStart_.assign(meshCount + 1, 0);
  nearest_.assign(meshCount, 1e30f);
  // Screen pixels per scene unit at depth 1 (perspective) or anywhere (orthographic).
  const float pixelsPerUnit = u.projection[1][1] * static_cast<float>(u.height) * 0.5f;
  const bool orthographic = frame.camera.orthographic;

  const auto& instances = frame.meshes;
  for (uint32_t i = 0; i < instances.size(); ++i) {
    const render::MeshInstance& m = instances[i];
    if (m.mesh >= meshCount || !frame.camera.DrawsLayer(m.layer) || m.color.a <= 0.0f) {
      ++stats.culledInstances;
      continue;
    }
    const GpuMesh& g = meshes_[m.mesh];
    const glm::vec3 centre = glm::vec3(m.model * glm::vec4(g.centre, 1.0f));
    const float scale =
        std::max({glm::length(glm::vec3(m.model[0])), glm::length(glm::vec3(m.model[1])),
                  glm::length(glm::vec3(m.model[2]))});
    // Posed figures reach beyond their rest pose.
    const float radius = g.radius * scale * (IsFigure(m.mesh) ? 1.6f : 1.0f);
    // The sphere is dropped once it lies wholly behind one plane. Near a corner of the view it may
    // pass although nothing shows, which costs only a wasted draw.
    bool inside = true;
    for (int p = 0; p < 6 && inside; ++p)
      inside = glm::dot(glm::vec3(planes[p]), centre) + planes[p].w >= -radius;
    if (!inside) {
      ++stats.culledInstances;
      continue;
    }
    const float depth = glm::dot(centre - u.cameraPosition, u.cameraForward);
    render::MeshId mesh = m.mesh;
    if (g.lowDetailBelowPixels > 0.0f) {
      // With projection[1][1] at 1 and a height of 1080, pixelsPerUnit is 540, so a sphere of
      // radius 0.5 at depth 10 covers 2 * 0.5 * 540 / 10 = 54 pixels. The near-clip limit keeps
      // the divisor from reaching zero or turning negative for centres beside or behind the
      // camera.
      const float pixels = 2.0f * g.radius * scale * pixelsPerUnit /
                           (orthographic ? 1.0f : std::max(depth, frame.camera.nearClip));
      if (pixels < g.lowDetailBelowPixels) mesh = g.lowDetail;
    }
    if (m.color.a < 0.999f) {
      blended_.push_back({i, mesh, depth});
    } else {
      visible_.push_back({i, mesh, depth});
      ++bucketStart_[mesh + 1];
      nearest_[mesh] = std::min(nearest_[mesh], depth);
    }
  }

  // Opaque instances grouped by mesh (counting sort keeps submission order).
  for (size_t k = 1; k <= meshCount; ++k) bucketStart_[k] += bucketStart_[k - 1];
  // Opaque instances take the first visible_.size() slots and blended ones the rest. With 2, 0 and
  // 3 instances of meshes 0 to 2, the sum above turns bucketStart_ from {0, 2, 0, 3} into {0, 2,
  // 2, 5}: mesh 2 fills slots 2 to 4.
  staging_.resize(visible_.size() + blended_.size());
  cursor_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
  auto write = [&](size_t slot, const render::MeshInstance& m) {
    InstanceGpu& g = staging_[slot];
    g.model = m.model;
    g.color = m.color;
    // Emission stays below 1 so its whole part can carry the outline flag.
    const float emission = std::clamp(m.emission, 0.0f, 0.999f) + (m.outline ? 1.0f : 0.0f);
    // Stored plus one so that 0 means no texture; the shader takes the one off again. A layer
    // outside the current array falls back to no texture.
    const float layer = m.textureLayer >= 0 && m.textureLayer < textureLayers_
                            ? static_cast<float>(m.textureLayer + 1)
                            : 0.0f;
    // The motion comes from the instance's own mesh id, not from the low-detail mesh chosen for
    // it, so a figure holds the same pose at either level. An outlined instance with emission 0.5
    // sends 1.5 in z.
    g.motion = glm::vec4(static_cast<float>(ResolveMotion(m)), m.clipTime, emission, layer);
  };
  for (const Visible& v : visible_) write(cursor_[v.mesh]++, instances[v.instance]);
  opaqueRuns_.clear();
  for (size_t k = 0; k < meshCount; ++k) {
    const size_t count = bucketStart_[k + 1] - bucketStart_[k];
    if (count > 0)
      opaqueRuns_.push_back({static_cast<render::MeshId>(k), bucketStart_[k], count, nearest_[k]});
  }
  // Near groups first, so hidden pixels of far ones fail the depth test before shading.
  std::sort(opaqueRuns_.begin(), opaqueRuns_.end(),
            [](const Run& a, const Run& b) { return a.nearest < b.nearest; });

  // Blended instances far to near, consecutive ones of one mesh drawn together.
  std::stable_sort(blended_.begin(), blended_.end(),
                   [](const Visible& a, const Visible& b) { return a.depth > b.depth; });
  transparentRuns_.clear();
  size_t slot = visible_.size();
  // Only neighbours share a run, because merging across another mesh would break the back-to-front
  // order. Meshes A, A, B, A in depth order give runs of 2, 1 and 1.
  for (const Visible& v : blended_) {
    write(slot, instances[v.instance]);
    if (!transparentRuns_.empty() && transparentRuns_.back().mesh == v.mesh)
      ++transparentRuns_.back().count;
    else
      transparentRuns_.push_back({v.mesh, slot, 1, v.depth});
    ++slot;
  }

  stats.meshInstances += static_cast<int>(staging_.size());
  gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t bytes = staging_.size() * sizeof(InstanceGpu);
  // At least doubles, so a slowly rising count does not need a larger size each frame: 101
  // instances of 96 bytes take 9696, and a capacity of 9600 becomes 19200. It does not shrink
  // again.
  if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
  // Orphan the old storage so the driver need not wait for last frame's draws.
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
  if (bytes > 0)
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), staging_.data());
}

void MeshPass::SetUniforms(const FrameUniforms& u) {
  program_.Use();
  gl_.UniformMatrix4fv(program_.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(u.viewProj));
  const glm::vec3 cam = u.cameraPosition;
  gl_.Uniform3f(program_.Uniform("uCameraPos"), cam.x, cam.y, cam.z);
  const glm::vec3 l = u.light.direction;
  gl_.Uniform3f(program_.Uniform("uLightDir"), l.x, l.y, l.z);
  const glm::vec3 lc = u.light.color * u.light.intensity;
  gl_.Uniform3f(program_.Uniform("uLightColor"), lc.x, lc.y, lc.z);
  const glm::vec3 a = u.light.ambient, ag = u.light.groundAmbient;
  gl_.Uniform3f(program_.Uniform("uAmbientSky"), a.x, a.y, a.z);
  gl_.Uniform3f(program_.Uniform("uAmbientGround"), ag.x, ag.y, ag.z);
  const glm::vec3 fc = u.light.fogColor, fog = u.FogParams();
  gl_.Uniform3f(program_.Uniform("uFogColor"), fc.x, fc.y, fc.z);
  gl_.Uniform3f(program_.Uniform("uFog"), fog.x, fog.y, fog.z);
  gl_.Uniform1i(program_.Uniform("uTextures"), kTextureUnit);
  gl_.Uniform1f(program_.Uniform("uHasTextures"), textureLayers_ > 0 ? 1.0f : 0.0f);
  gl_.ActiveTexture(GL_TEXTURE0 + kTextureUnit);
  gl_.BindTexture(GL_TEXTURE_2D_ARRAY, textureLayers_ > 0 ? arrayTexture_ : 0);
  gl_.ActiveTexture(GL_TEXTURE0);
}

// The draw call used here takes no first instance, so each run moves the instance attribute
// pointers to its first slot instead. A run starting at slot 10 begins at byte 960.
void MeshPass::DrawRuns(const std::vector<Run>& runs, RenderStats& stats) {
  const GLsizei stride = sizeof(InstanceGpu);
  for (const Run& run : runs) {
    const GpuMesh& g = meshes_[run.mesh];
    if (g.indexCount == 0) continue;
    gl_.BindVertexArray(g.vao);
    // VertexAttribPointer remembers the buffer bound at the time of the call, so the instance
    // buffer must be bound here. Locations 0 to 3 go on reading the mesh's own buffer.
    gl_.BindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t base = run.first * sizeof(InstanceGpu);
    for (GLuint c = 0; c < 4; ++c)
      gl_.VertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + c * sizeof(glm::vec4)));
    gl_.VertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(InstanceGpu, color)));
    gl_.VertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(InstanceGpu, motion)));
    gl_.DrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                              static_cast<GLsizei>(run.count));
    ++stats.drawCalls;
    stats.triangles += static_cast<int64_t>(g.indexCount / 3) * static_cast<int64_t>(run.count);
  }
  gl_.BindVertexArray(0);
}

void MeshPass::DrawOpaque(const FrameUniforms& u, RenderStats& stats) {
  if (opaqueRuns_.empty()) return;
  SetUniforms(u);
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_BLEND);
  gl_.Enable(GL_CULL_FACE);
  DrawRuns(opaqueRuns_, stats);
}

void MeshPass::DrawTransparent(const FrameUniforms& u, RenderStats& stats) {
  if (transparentRuns_.empty()) return;
  SetUniforms(u);
  gl_.Enable(GL_DEPTH_TEST);
  // Blended instances are hidden by solid ones in front of them but must not hide each other, so
  // depth is tested and not written.
  gl_.DepthMask(GL_FALSE);
  gl_.Enable(GL_BLEND);
  // The shader output is already multiplied by alpha, so it is added whole; at alpha 0.25 the
  // background keeps 0.75 of its colour.
  gl_.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_.Enable(GL_CULL_FACE);
  DrawRuns(transparentRuns_, stats);
  // Clearing the depth buffer obeys this mask too, so leaving it off would make a later clear do
  // nothing.
  gl_.DepthMask(GL_TRUE);
}

}  // namespace tov::gl
