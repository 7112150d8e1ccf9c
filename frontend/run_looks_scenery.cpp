/*
 * Turns the plain list of meshes gathered for a frame into a themed track. AddRunSettings installs
 * a callback that looks up the theme for the current mode and level and hands it to StyleRun,
 * which recolours the track segments, rebuilds the gate frames, then adds rails, ground and
 * scattered scenery measured from the track's extent. Nothing is remembered between calls:
 * placement comes from hashing the level number, so the same level and track give the same scenery
 * each time.
 */
#include "frontend/run_looks_scenery.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/material_library.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/resources.h"
#include "game/foundation/game_mode.h"
#include "game/levelflow/level_manager.h"

namespace tov {
namespace {

using render::MeshKind;

constexpr float kTrackHalfWidth = 5.3f;  // floor and rails
constexpr float kGroundWidth = 140.0f;
constexpr float kMeshGroundSize = 200.0f;  // the Ground mesh's side

// A repeatable random number in [0, 1) from a few integers.
float Hash(uint32_t a, uint32_t b, uint32_t c) {
  // Unsigned overflow wraps, so the mixing is well defined. The final shift keeps 24 bits, which a
  // float holds exactly, and dividing by 2^24 keeps the result below 1.
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h >> 8) / 16777216.0f;
}

// Weighted choice for r in [0, 1). With weights 1 and 3, r = 0.5 gives at = 2, which passes the
// first kind, drops to 1 and lands in the second. Null when the weights add up to nothing. The
// result points into `kinds`.
const RunScenery* Pick(const std::vector<RunScenery>& kinds, float r) {
  float total = 0.0f;
  for (const RunScenery& k : kinds) total += k.weight;
  if (total <= 0.0f) return nullptr;
  float at = r * total;
  for (const RunScenery& k : kinds) {
    if (at < k.weight) return &k;
    at -= k.weight;
  }
  // Reached only when rounding in the subtractions leaves `at` just past the last weight.
  return &kinds.back();
}

// -1 stands for no texture layer, also when there is no array or the theme names none.
int LayerOf(const render::TextureArray* textures, const std::string& name) {
  return textures != nullptr && !name.empty() ? textures->FindLayer(name) : -1;
}

// Places about perTen items per 10 units of z on each side of the track, nearX to farX from its
// middle.
void Scatter(const std::vector<RunScenery>& kinds, float perTen, float zFrom, float zTo,
             float nearX, float farX, int textureLayer, uint32_t seed, SceneDraw& draw) {
  // A zero or negative density would give a step that never brings z to zTo.
  if (kinds.empty() || perTen <= 0.0f) return;
  const float step = 10.0f / perTen;
  uint32_t i = 0;
  for (float z = zFrom; z < zTo; z += step, ++i)
    for (int side = -1; side <= 1; side += 2) {
      // 0 or 2, so with the offsets 7, 13, 21 and 29 below no two draws of a slot share a hash
      // input, on either side.
      const uint32_t s = static_cast<uint32_t>(side + 1);
      const RunScenery* kind = Pick(kinds, Hash(seed, i, s));
      if (kind == nullptr) continue;
      const float x = side * (nearX + (farX - nearX) * Hash(seed, i, s + 7));
      // Shifts by at most 0.4 of a step either way, so neighbours on a side stay at least 0.2 of a
      // step apart in z.
      const float dz = (Hash(seed, i, s + 13) - 0.5f) * step * 0.8f;
      const float scale =
          kind->minScale + (kind->maxScale - kind->minScale) * Hash(seed, i, s + 21);
      const float yaw = Hash(seed, i, s + 29) * 360.0f;
      glm::mat4 m = glm::translate(glm::mat4(1.0f), {x, 0.0f, z + dz});
      m = glm::rotate(m, glm::radians(yaw), {0, 1, 0});
      m = glm::scale(m, glm::vec3(scale));
      render::MeshInstance& inst = draw.AddMesh(kind->mesh, m, kind->color, 0);
      inst.textureLayer = textureLayer;
    }
}

// Gate frames drawn as one beam per panel and one post per edge: where two
// panels of a pair meet, their posts (a few centimetres apart) become one, so
// the middle shows a single post and cap. The posts keep their shape whatever
// the frame's width.
void RebuildGateFrames(SceneDraw& draw, const glm::vec4& tint) {
  constexpr float kPostX = 1.9f;  // the GateFrame mesh's post centres
  constexpr float kMergeDistance = 0.45f;
  // `at` is where the first frame put the post; `instance` is an index into draw.meshes, which
  // stays valid as the list grows.
  struct Post {
    glm::vec3 at;
    size_t instance;
  };
  std::vector<Post> posts;
  const size_t count = draw.meshes.size();
  for (size_t i = 0; i < count; ++i) {
    if (draw.meshes[i].mesh != render::ToMeshId(MeshKind::GateFrame)) continue;
    // Copied before the frame's instance is turned into the beam below, because the posts are
    // placed from the unstretched matrix.
    const glm::mat4 model = draw.meshes[i].model;
    const glm::vec4 colour = draw.meshes[i].color * tint;
    const int layer = draw.meshes[i].layer;
    // The frame's width scale, kept above zero because the posts divide by it.
    const float sx = std::max(glm::length(glm::vec3(model[0])), 1e-3f);
    render::MeshInstance& beam = draw.meshes[i];
    beam.mesh = render::ToMeshId(MeshKind::GateBeam);
    beam.model = glm::scale(model, {2.0f * kPostX, 1.0f, 1.0f});
    beam.color = colour;
    for (int side = -1; side <= 1; side += 2) {
      const glm::vec3 at = glm::vec3(model * glm::vec4(side * kPostX, 0.0f, 0.0f, 1.0f));
      const auto shared = std::find_if(posts.begin(), posts.end(), [&](const Post& p) {
        return glm::length(glm::vec2(p.at.x - at.x, p.at.z - at.z)) < kMergeDistance &&
               std::abs(p.at.y - at.y) < 0.1f;
      });
      if (shared != posts.end()) {
        // One post halfway, where both beams end.
        glm::mat4& m = draw.meshes[shared->instance].model;
        // Only the translation moves: posts at x = 1.9 and 2.1 end up as one at 2.0, with the
        // first one's rotation, scale and colour.
        m[3] = glm::vec4((glm::vec3(m[3]) + at) * 0.5f, 1.0f);
        continue;
      }
      glm::mat4 m = glm::translate(model, {side * kPostX, 0.0f, 0.0f});
      // Undoes the width scale after the offset has used it: in a frame 1.5 times as wide the post
      // stands at 2.85 but keeps its own thickness.
      m = glm::scale(m, {1.0f / sx, 1.0f, 1.0f});
      // The index is taken before AddMesh, so it relies on AddMesh appending exactly one instance
      // at the end.
      posts.push_back({at, draw.meshes.size()});
      draw.AddMesh(MeshKind::GatePost, m, colour, layer);
    }
  }
}

}  // namespace

// Edits `draw` in place. Without a track segment in it, both the meshes and the light stay as they
// were.
void StyleRun(const RunTheme& theme, const render::TextureArray* textures, int level,
              SceneDraw& draw, render::LightSettings& light) {
  const MeshKind segment = MeshKind::TrackSegment;
  float zMin = 1e30f, zMax = -1e30f;
  std::vector<std::pair<glm::mat4, int>> segments;
  for (render::MeshInstance& m : draw.meshes) {
    if (m.mesh != render::ToMeshId(segment)) continue;
    const float z = m.model[3].z;
    zMin = std::min(zMin, z);
    // A segment runs 10 units forward from its origin, times its z scale: one at z = 20 with scale
    // 1 reaches 30.
    zMax = std::max(zMax, z + 10.0f * glm::length(glm::vec3(m.model[2])));
    m.mesh = render::ToMeshId(MeshKind::TrackFloor);
    m.color = theme.track;
    m.textureLayer = LayerOf(textures, theme.trackTexture);
    // Collected here and drawn after the loop, since adding meshes while walking draw.meshes would
    // disturb the iteration.
    segments.emplace_back(m.model, m.layer);
  }
  if (segments.empty()) return;
  light = theme.light;
  RebuildGateFrames(draw, theme.gateFrame);

  const int railLayer = LayerOf(textures, theme.railTexture);
  for (const auto& [model, layer] : segments) {
    draw.AddMesh(MeshKind::TrackRail, model, theme.rail, layer).textureLayer = railLayer;
    draw.AddMesh(MeshKind::TrackTrim, model, theme.trim, layer);
  }

  // Ground beside the track, from behind the camera to past the staircase.
  const float groundFrom = zMin - 60.0f, groundTo = zMax + 160.0f;
  const float length = groundTo - groundFrom;
  const int groundLayer = LayerOf(textures, theme.groundTexture);
  for (int side = -1; side <= 1; side += 2) {
    // Each strip starts at the track's edge, 5.3, and ends at 145.3. Both scatter ranges below
    // stay inside it, in x and in z.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), {side * (kTrackHalfWidth + kGroundWidth * 0.5f),
                                                   -0.02f, groundFrom + length * 0.5f});
    m = glm::scale(m, {kGroundWidth / kMeshGroundSize, 1.0f, length / kMeshGroundSize});
    draw.AddMesh(MeshKind::Ground, m, theme.ground, 0).textureLayer = groundLayer;
  }

  const uint32_t seed = static_cast<uint32_t>(level) * 2654435761u;
  const int sceneryLayer = LayerOf(textures, theme.sceneryTexture);
  Scatter(theme.scenery, theme.sceneryPerTen, zMin - 20.0f, zMax + 70.0f, 7.5f, 17.0f, sceneryLayer,
          seed, draw);
  // The changed seed keeps the distant items from repeating the choices made for the near ones.
  Scatter(theme.far, 0.6f, zMin - 10.0f, zMax + 140.0f, 28.0f, 60.0f, -1, seed ^ 0xA5A5u, draw);
}

// The callback shares ownership of the table, so it lives as long as the callback does. A null
// table installs nothing.
void AddRunSettings(SceneRenderer& renderer, std::shared_ptr<const RunThemeTable> table) {
  if (!table) return;
  renderer.SetFrameStyle([table](World& world, SceneDraw& draw, render::LightSettings& light) {
    const LevelManager* levels = LevelManager::Instance.get();
    if (levels == nullptr || levels->currentMode < 0) return;
    const RunTheme* theme =
        table->For(GameModeName(static_cast<GameMode>(levels->currentMode)), levels->currentLevel);
    if (theme == nullptr) return;
    const render::TextureArray* textures = nullptr;
    std::shared_ptr<const render::TextureArray> keep;
    if (const auto* library = world.GetSystem<MaterialLibrary>())
      if (const render::Material* material = library->FindMaterial("Run")) {
        // `keep` holds the array alive while StyleRun uses the raw pointer.
        keep = material->GetTextureArray(render::Shader::PropertyToID("_TextureArray"));
        textures = keep.get();
      }
    StyleRun(*theme, textures, levels->currentLevel, draw, light);
  });
}

std::shared_ptr<const RunThemeTable> ShippedRunThemes() {
  // Loaded on the first call only. A failed load is remembered too: later calls return the same
  // null without trying again, and AddRunSettings accepts it.
  static const std::shared_ptr<const RunThemeTable> shipped = [] {
    auto table = std::make_shared<RunThemeTable>();
    std::string error;
    const std::string file = (Resources::ContentRoot() / "looks" / "run_looks.json").string();
    if (!table->Load(file, error)) {
      Log::Warning(error + "; the run keeps its plain look", "RunLooks");
      return std::shared_ptr<const RunThemeTable>();
    }
    return std::shared_ptr<const RunThemeTable>(table);
  }();
  return shipped;
}

}  // namespace tov
