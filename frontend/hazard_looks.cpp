/*
 * Adds extra meshes to killer objects while the scene is drawn. AddHazardLooks registers Look for
 * KillerTriggerObj. Look reads the object's model matrix, splits it into an unscaled frame and a
 * size, and places rollers, bars, a ground spot or a rail according to the hazard kind. Nothing is
 * stored between calls, so the looks follow the object's current pose and the world clock.
 */
#include "frontend/hazard_looks.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_renderer.h"
#include "frontend/stage_dressing.h"
#include "game/run/killable_obj_interface.h"
#include "game/run/moving_object.h"

namespace tov {
namespace {

using render::MeshKind;
using StageDressing::HazardKind;

constexpr glm::vec4 kSteel{0.82f, 0.84f, 0.9f, 1.0f};
constexpr glm::vec4 kWarning{1.0f, 0.78f, 0.1f, 1.0f};
constexpr glm::vec4 kDanger{1.0f, 0.18f, 0.12f, 1.0f};

// A spiked roller (the SpikedPillar mesh, 2 tall) lying along the local x
// axis of `frame`, centred on `centre`, `length` long.
void Roller(SceneDraw& d, const glm::mat4& frame, const glm::vec3& centre, float length,
            float thickness, int layer) {
  // Steps apply to the mesh from last to first. For length 4 the 2-tall pillar is scaled by 2 to
  // span 0 to 4, shifted to -2 to 2, then turned from y onto x, so it ends up centred.
  glm::mat4 m = glm::translate(frame, centre);
  m = glm::rotate(m, glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
  m = glm::translate(m, glm::vec3(0.0f, -length * 0.5f, 0.0f));
  m = glm::scale(m, glm::vec3(thickness, length / 2.0f, thickness));
  d.AddMesh(MeshKind::SpikedPillar, m, kSteel, layer).emission = 0.1f;
}

// Removes the scale of a matrix, keeping position and rotation.
glm::mat4 Unscaled(const glm::mat4& m) {
  // The axes must have non-zero length, because normalize divides by it.
  glm::mat4 r = m;
  for (int i = 0; i < 3; ++i) r[i] = glm::vec4(glm::normalize(glm::vec3(m[i])), 0.0f);
  return r;
}

void Look(KillerTriggerObj& k, SceneDraw& d) {
  const MeshRenderer* r = k.GetComponent<MeshRenderer>();
  // A hidden or disabled body gets no extras, otherwise spikes would hang in the air without it.
  if (r == nullptr || !r->isActiveAndEnabled()) return;
  const int layer = k.gameObject()->layer();
  const glm::mat4 model = r->ModelMatrix();
  // Parts are placed in the unscaled frame with explicit sizes, so a stretched wall does not
  // stretch its spikes as well.
  const glm::mat4 frame = Unscaled(model);
  const glm::vec3 size(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                       glm::length(glm::vec3(model[2])));
  const float now = static_cast<float>(k.gameObject()->world().time());
  switch (StageDressing::KindOf(k)) {
    case HazardKind::Wall: {
      // The Cube is centred: rollers along its crowd-facing side, a warning
      // band on top.
      for (int row = 0; row < 2; ++row)
        Roller(d, frame, {0.0f, (row == 0 ? -0.22f : 0.22f) * size.y, -size.z * 0.5f},
               size.x * 0.95f, 0.55f, layer);
      glm::mat4 band = glm::translate(frame, glm::vec3(0.0f, size.y * 0.5f, 0.0f));
      // The band is 2% wider than the wall, so its sides do not coincide with the wall's faces.
      band = glm::scale(band, glm::vec3(size.x * 1.02f, 0.12f, size.z * 1.02f));
      d.AddMesh(MeshKind::Cube, band, kWarning, layer).emission = 0.3f;
      break;
    }
    case HazardKind::Door: {
      for (int i = -1; i <= 1; i += 2) {  // a white cross over the red door
        glm::mat4 bar = glm::translate(frame, glm::vec3(0.0f, 0.0f, -size.z * 0.52f));
        // The bars follow the door's diagonals. A 4 by 3 door has a diagonal of 5, giving bars 4.5
        // long tilted about 37 degrees either way.
        bar = glm::rotate(bar, std::atan2(size.y, size.x) * static_cast<float>(i),
                          glm::vec3(0.0f, 0.0f, 1.0f));
        bar = glm::scale(bar, glm::vec3(std::hypot(size.x, size.y) * 0.9f, 0.22f, 0.05f));
        d.AddMesh(MeshKind::Cube, bar, glm::vec4(1.0f), layer).emission = 0.25f;
      }
      Roller(d, frame, {0.0f, -size.y * 0.38f, -size.z * 0.5f}, size.x * 0.95f, 0.55f, layer);
      break;
    }
    case HazardKind::Hammer: {
      // Studs round the head, and the spot it lands on glowing as it swings.
      Roller(d, frame, {0.0f, -2.4f, 0.0f}, 1.0f, 1.45f, layer);
      const glm::vec3 head = glm::vec3(frame * glm::vec4(0.0f, -2.4f, 0.0f, 1.0f));
      // Lift runs from 0 at the ground to 1 at height 3 and above. The spot is built in world axes
      // so it stays flat while the hammer turns, and it widens from 1.2 to 2.2 as the head comes
      // down.
      const float lift = glm::clamp(head.y / 3.0f, 0.0f, 1.0f);
      glm::mat4 spot = glm::translate(glm::mat4(1.0f), glm::vec3(head.x, 0.03f, head.z));
      spot = glm::scale(spot, glm::vec3(2.2f - lift, 0.02f, 2.2f - lift));
      d.AddMesh(MeshKind::Cylinder, spot, kDanger, layer).emission =
          0.35f + 0.35f * (1.0f - lift) + 0.1f * std::sin(now * 10.0f);
      break;
    }
    case HazardKind::Mover: {
      for (int side = -1; side <= 1; side += 2) {  // spiked ends, upright
        glm::mat4 m = glm::translate(frame, glm::vec3(side * 0.86f, 0.0f, 0.0f));
        m = glm::scale(m, glm::vec3(0.6f, 0.5f, 0.6f));
        d.AddMesh(MeshKind::SpikedPillar, m, kSteel, layer).emission = 0.1f;
      }
      // The rail it sweeps along, painted on the track.
      if (const MovingObject* mover =
              k.gameObject()->transform()->parent() != nullptr
                  ? k.transform()->parent()->gameObject()->GetComponent<MovingObject>()
                  : nullptr) {
        // The rail needs two live way points. Null ones are skipped and those after the second are
        // ignored.
        const Transform* ends[2] = {nullptr, nullptr};
        int n = 0;
        for (const TransformRef& w : mover->wayPointList)
          if (const Transform* t = w.get(); t != nullptr && n < 2) ends[n++] = t;
        if (n == 2) {
          const glm::vec3 a = ends[0]->position(), b = ends[1]->position();
          const glm::vec3 mid = (a + b) * 0.5f;
          // The extra 1.6 carries the rail 0.8 past both way points.
          const float len = glm::length(b - a) + 1.6f;
          glm::mat4 rail = glm::translate(glm::mat4(1.0f), glm::vec3(mid.x, 0.02f, mid.z));
          // The angle is negated because a positive turn about y takes +x towards -z.
          rail = glm::rotate(rail, std::atan2(b.z - a.z, b.x - a.x) * -1.0f,
                             glm::vec3(0.0f, 1.0f, 0.0f));
          rail = glm::scale(rail, glm::vec3(len, 0.02f, 1.1f));
          d.AddMesh(MeshKind::Cube, rail, kWarning, layer).emission = 0.2f;
        }
      }
      break;
    }
  }
}

}  // namespace

void AddHazardLooks(SceneRenderer& renderer) {
  renderer.SetLook<KillerTriggerObj>(Look, false);
}

}  // namespace tov
