/*
 * Builds the game's built-in meshes on the CPU out of boxes, spheres, cones and cylinders.
 * BuildMesh picks a builder function by kind, and BuildLowDetailMesh does the same for the few
 * kinds that have a coarser version. A builder function fills its own MeshBuilder and moves the
 * result out. Colour, tint, body part and the unlit flag stay set until changed, so the order of
 * calls decides how a primitive is painted and which limb it moves with. Figures stand on y = 0
 * and face +z, which the shader's poses rely on.
 */
#include "platform/gl/procedural_meshes.h"

#include <cmath>

#include "platform/gl/mesh_builder.h"
#include "platform/gl/scenery_meshes.h"

namespace tov::gl {

using render::BodyPart;
using render::MeshData;
using render::MeshKind;

namespace {

// White with the default tint takes on the instance colour, and with tint 0 it stays white. The
// other colours here are passed with tint 0, so shoes, metal, wood and horns look the same on
// every instance.
const glm::vec3 kWhite{1.0f};
const glm::vec3 kShoe{0.16f, 0.17f, 0.22f};
const glm::vec3 kGunMetal{0.17f, 0.18f, 0.21f};
const glm::vec3 kBarrel{0.34f, 0.35f, 0.39f};
const glm::vec3 kWood{0.58f, 0.38f, 0.22f};
const glm::vec3 kDarkWood{0.42f, 0.27f, 0.15f};
const glm::vec3 kSteel{0.84f, 0.86f, 0.9f};
const glm::vec3 kIron{0.28f, 0.29f, 0.33f};
const glm::vec3 kIvory{0.97f, 0.93f, 0.82f};

// Box whose long (y) axis runs from a to b, with width w (x) and depth d.
glm::mat4 Between(const glm::vec3& a, const glm::vec3& b, float w, float d) {
  // The points a and b must differ, or the division by len fails. The reference axis switches from
  // x to z when the box runs within about 26 degrees of x, because the cross product of
  // near-parallel vectors gives no usable direction. For a = (0, 0, 0) and b = (0, 2, 0) the
  // columns are (w, 0, 0), (0, 2, 0) and (0, 0, d), centred at (0, 1, 0).
  const glm::vec3 axis = b - a;
  const float len = glm::length(axis);
  const glm::vec3 y = axis / len;
  const glm::vec3 ref = std::abs(y.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
  const glm::vec3 z = glm::normalize(glm::cross(ref, y));
  const glm::vec3 x = glm::cross(y, z);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(x * w, 0.0f);
  m[1] = glm::vec4(y * len, 0.0f);
  m[2] = glm::vec4(z * d, 0.0f);
  m[3] = glm::vec4((a + b) * 0.5f, 1.0f);
  return m;
}

glm::mat4 Scale(const glm::vec3& at, const glm::vec3& size) {
  return Trs(at, glm::vec3(0), size);
}

// The pivot is the hip, so a leg swings from its top end. With hipY 0.42 the leg box spans about
// 0.025 to 0.41 and the shoe 0 to 0.07, which hides the lower end. The right leg is still the
// current part on return, so callers must set the next part.
void Legs(MeshBuilder& b, float hipY, float spread, float width, float depth, float shade) {
  for (int side = -1; side <= 1; side += 2) {
    const glm::vec3 hip(side * spread, hipY, 0.0f);
    b.Part(side < 0 ? BodyPart::LeftLeg : BodyPart::RightLeg, hip);
    b.Color(kWhite * shade).Box(Scale({hip.x, hipY * 0.52f, 0.0f}, {width, hipY * 0.92f, depth}));
    b.Color(kShoe, 0.0f).Box(Scale({hip.x, 0.035f, 0.025f}, {width * 1.08f, 0.07f, depth * 1.4f}));
  }
}

// Draws into the current part, so the caller selects the head first; otherwise the eyes stay
// behind when the head moves.
void Eyes(MeshBuilder& b, float y, float z, float spread, float size) {
  b.Color(glm::vec3(0.08f), 0.0f);
  for (int side = -1; side <= 1; side += 2)
    b.Box(Scale({side * spread, y, z}, {size, size * 1.3f, 0.02f}));
}

MeshData Hero() {
  MeshBuilder b;
  Legs(b, 0.42f, 0.085f, 0.12f, 0.13f, 0.78f);
  b.Part(BodyPart::Rigid);
  b.Color(kWhite * 0.78f).Box(Scale({0, 0.45f, 0}, {0.27f, 0.1f, 0.15f}));
  b.Color(kWhite).Box(Scale({0, 0.6f, 0}, {0.3f, 0.26f, 0.18f}));
  b.Color(kWhite).Sphere(Scale({0, 0.68f, 0}, {0.34f, 0.17f, 0.2f}), 5, 10);
  // The belt is 0.01 wider and deeper than the torso box, so it stands out 0.005 on each side and
  // their faces do not flicker against each other.
  b.Color(kShoe, 0.0f).Box(Scale({0, 0.49f, 0}, {0.31f, 0.04f, 0.19f}));

  const glm::vec3 neck(0, 0.76f, 0);
  b.Part(BodyPart::Head, neck);
  b.Color(kWhite).Sphere(Scale({0, 0.87f, 0}, glm::vec3(0.26f)), 7, 12);
  b.Color(kWhite * 0.72f).Sphere(Scale({0, 0.93f, -0.012f}, {0.275f, 0.17f, 0.275f}), 5, 12);
  // At this offset the head's surface lies near z = 0.122, so the eye boxes, 0.115 to 0.135, are
  // half sunk into it.
  Eyes(b, 0.875f, 0.125f, 0.045f, 0.03f);

  // Both arms and the gun share one part and one pivot, so they turn as a block and the hands stay
  // on the gun.
  const glm::vec3 shoulders(0, 0.7f, 0);
  b.Part(BodyPart::GunArms, shoulders);
  const glm::vec3 handL(-0.045f, 0.6f, 0.23f), handR(0.05f, 0.61f, 0.17f);
  b.Color(kWhite).Box(Between({-0.17f, 0.7f, 0}, handL, 0.085f, 0.085f));
  b.Color(kWhite).Box(Between({0.17f, 0.7f, 0}, handR, 0.085f, 0.085f));
  b.Color(kWhite * 0.9f).Sphere(Scale(handL, glm::vec3(0.085f)), 4, 8);
  b.Color(kWhite * 0.9f).Sphere(Scale(handR, glm::vec3(0.085f)), 4, 8);
  b.Color(kGunMetal, 0.0f).Box(Scale({0.01f, 0.625f, 0.25f}, {0.085f, 0.11f, 0.38f}));
  b.Color(kGunMetal, 0.0f).Box(Scale({0.01f, 0.545f, 0.2f}, {0.06f, 0.12f, 0.07f}));
  // Turning by 90 about x lays the cylinder along z. It spans z 0.4 to 0.6 and starts inside the
  // gun body, which ends at 0.44.
  b.Color(kBarrel, 0.0f).Cylinder(Trs({0.01f, 0.645f, 0.5f}, {90, 0, 0}, {0.05f, 0.2f, 0.05f}), 8);
  return b.Take();
}

MeshData Enemy() {
  MeshBuilder b;
  Legs(b, 0.42f, 0.095f, 0.14f, 0.15f, 0.72f);
  b.Part(BodyPart::Rigid);
  b.Color(kWhite * 0.72f).Box(Scale({0, 0.45f, 0}, {0.3f, 0.1f, 0.17f}));
  b.Color(kWhite).Box(Scale({0, 0.6f, 0}, {0.36f, 0.28f, 0.21f}));
  b.Color(kWhite).Sphere(Scale({0, 0.69f, 0}, {0.4f, 0.17f, 0.23f}), 5, 10);
  b.Color(kShoe, 0.0f).Box(Scale({0, 0.49f, 0}, {0.37f, 0.045f, 0.22f}));

  b.Part(BodyPart::Head, {0, 0.77f, 0});
  b.Color(kWhite).Sphere(Scale({0, 0.88f, 0}, glm::vec3(0.28f)), 7, 12);
  b.Color(kIvory, 0.0f);
  // The sign of the angle follows the side, so both horns lean outwards.
  for (int side = -1; side <= 1; side += 2)
    b.Cone(Trs({side * 0.1f, 1.0f, 0.0f}, {0, 0, -side * 28.0f}, {0.075f, 0.16f, 0.075f}), 8);
  b.Color(glm::vec3(1.0f, 0.95f, 0.5f), 0.0f);
  for (int side = -1; side <= 1; side += 2)
    b.Box(Trs({side * 0.05f, 0.89f, 0.132f}, {0, 0, side * 18.0f}, {0.06f, 0.03f, 0.02f}));

  // Unlike the hero's, these arms are separate parts with a pivot at each shoulder, so the shader
  // can swing them against each other. The club is added while the right arm is current and
  // follows that hand.
  for (int side = -1; side <= 1; side += 2) {
    const glm::vec3 shoulder(side * 0.21f, 0.73f, 0);
    const glm::vec3 hand(side * 0.25f, 0.47f, 0.04f);
    b.Part(side < 0 ? BodyPart::LeftArm : BodyPart::RightArm, shoulder);
    b.Color(kWhite).Box(Between(shoulder, hand, 0.09f, 0.09f));
    b.Color(kWhite * 0.85f).Sphere(Scale(hand, glm::vec3(0.095f)), 4, 8);
    if (side > 0) {
      // Club in the right fist, pointing forward and up.
      const glm::vec3 grip = hand + glm::vec3(0, -0.03f, -0.04f);
      const glm::vec3 tip = hand + glm::vec3(0, 0.2f, 0.4f);
      b.Color(kWood, 0.0f).Box(Between(grip, tip, 0.045f, 0.045f));
      b.Color(kDarkWood, 0.0f)
          .Box(Between(hand + glm::vec3(0, 0.12f, 0.24f), tip + glm::vec3(0, 0.04f, 0.08f), 0.1f,
                       0.1f));
    }
  }
  return b.Take();
}

MeshData Boss() {
  MeshBuilder b;
  Legs(b, 0.38f, 0.12f, 0.17f, 0.19f, 0.7f);
  b.Part(BodyPart::Rigid);
  b.Color(kWhite * 0.7f).Box(Scale({0, 0.41f, 0}, {0.4f, 0.1f, 0.24f}));
  b.Color(kWhite).Box(Scale({0, 0.57f, 0}, {0.5f, 0.32f, 0.3f}));
  // The belly reaches z = 0.04 + 0.165 = 0.205, past the torso's front at 0.15.
  b.Color(kWhite * 0.92f).Sphere(Scale({0, 0.55f, 0.04f}, {0.48f, 0.36f, 0.33f}), 6, 12);
  b.Color(glm::vec3(0.98f, 0.76f, 0.22f), 0.0f).Box(Scale({0, 0.44f, 0}, {0.5f, 0.05f, 0.33f}));
  // Pads and spikes are added while the part is still Rigid, so they stay on the body when the
  // arms swing.
  for (int side = -1; side <= 1; side += 2) {
    b.Color(kIron, 0.0f).Sphere(Scale({side * 0.28f, 0.76f, 0}, {0.22f, 0.13f, 0.24f}), 5, 10);
    b.Color(kSteel, 0.0f)
        .Cone(Trs({side * 0.31f, 0.86f, 0}, {0, 0, -side * 20.0f}, {0.06f, 0.12f, 0.06f}), 6);
  }

  b.Part(BodyPart::Head, {0, 0.76f, 0});
  b.Color(kWhite).Sphere(Scale({0, 0.86f, 0.03f}, glm::vec3(0.26f)), 7, 12);
  b.Color(kWhite * 0.8f).Box(Scale({0, 0.79f, 0.1f}, {0.2f, 0.07f, 0.1f}));
  b.Color(kIvory, 0.0f);
  for (int side = -1; side <= 1; side += 2)
    b.Cone(Trs({side * 0.12f, 0.98f, 0.0f}, {0, 0, -side * 38.0f}, {0.08f, 0.2f, 0.08f}), 8);
  b.Color(glm::vec3(1.0f, 0.9f, 0.3f), 0.0f);
  for (int side = -1; side <= 1; side += 2)
    b.Box(Trs({side * 0.05f, 0.88f, 0.155f}, {0, 0, side * 20.0f}, {0.06f, 0.028f, 0.02f}));

  for (int side = -1; side <= 1; side += 2) {
    const glm::vec3 shoulder(side * 0.3f, 0.72f, 0);
    const glm::vec3 hand(side * 0.34f, 0.44f, 0.05f);
    b.Part(side < 0 ? BodyPart::LeftArm : BodyPart::RightArm, shoulder);
    b.Color(kWhite).Box(Between(shoulder, hand, 0.13f, 0.13f));
    b.Color(kWhite * 0.85f).Sphere(Scale(hand, glm::vec3(0.13f)), 4, 8);
    if (side > 0) {
      const glm::vec3 grip = hand + glm::vec3(0, -0.04f, -0.05f);
      const glm::vec3 top = hand + glm::vec3(0, 0.26f, 0.42f);
      b.Color(kWood, 0.0f).Box(Between(grip, top, 0.05f, 0.05f));
      b.Color(kIron, 0.0f).Box(Trs(top, {-58, 0, 0}, {0.24f, 0.14f, 0.14f}));
      // Same pose as the iron head but 0.02 longer and 0.01 deeper, so the steel shows as a band
      // around it.
      b.Color(kSteel, 0.0f).Box(Trs(top, {-58, 0, 0}, {0.26f, 0.05f, 0.15f}));
    }
  }
  return b.Take();
}

MeshData TrackSegment() {
  MeshBuilder b;
  // The slabs are centred at z = 1, 3, 5, 7 and 9 and fill 0 to 10 with their top at y = 0, so
  // segments placed 10 units apart join without a gap.
  for (int i = 0; i < 5; ++i)
    b.Color(kWhite * (i % 2 == 0 ? 1.0f : 0.94f))
        .Box(Scale({0, -0.3f, 1.0f + 2.0f * i}, {10, 0.6f, 2}));
  for (int side = -1; side <= 1; side += 2) {
    b.Color(glm::vec3(0.97f, 0.97f, 1.0f), 0.0f)
        .Box(Scale({side * 5.15f, -0.1f, 5}, {0.3f, 0.8f, 10}));
    b.Color(glm::vec3(1.0f, 0.78f, 0.3f), 0.0f)
        .Box(Scale({side * 5.15f, 0.31f, 5}, {0.34f, 0.04f, 10}));
  }
  return b.Take();
}

// The edges at x = -1.8 and 1.8 meet the inner faces of the posts in GateFrame; change the two
// together.
MeshData GatePanel() {
  MeshBuilder b;
  b.Box(Scale({0, 1.6f, 0}, {3.6f, 2.6f, 0.06f}));
  return b.Take();
}

MeshData GateFrame() {
  MeshBuilder b;
  for (int side = -1; side <= 1; side += 2) {
    // The post stands in its foot and ends under the beam, and the beam is
    // thinner than the post: no two faces share a plane.
    b.Color(kWhite).Box(Scale({side * 1.9f, 1.5f, 0}, {0.2f, 2.88f, 0.2f}));
    b.Color(kWhite, 0.0f).Sphere(Scale({side * 1.9f, 3.2f, 0}, glm::vec3(0.3f)), 6, 10);
    b.Color(kWhite, 0.0f).Box(Scale({side * 1.9f, 0.06f, 0}, {0.36f, 0.12f, 0.36f}));
  }
  b.Color(kWhite).Box(Scale({0, 3.02f, 0}, {3.8f, 0.16f, 0.14f}));
  return b.Take();
}

MeshData StairStep() {
  MeshBuilder b;
  b.Box(Scale({0, -0.25f, 0.5f}, {4, 0.5f, 1}));
  // The white edge rises 0.0025 above the step and 0.005 in front of it, just enough to avoid
  // shared planes.
  b.Color(kWhite, 0.0f).Box(Scale({0, -0.03f, 0.04f}, {4.02f, 0.065f, 0.09f}));
  return b.Take();
}

MeshData Coin() {
  MeshBuilder b;
  // The turn by 90 makes the coin face along z. The three layers are 0.12, 0.14 and 0.155 thick,
  // so the inner disc and the bar each stand out a little on both faces.
  b.Cylinder(Trs({0, 0, 0}, {90, 0, 0}, {1, 0.12f, 1}), 24);
  b.Color(glm::vec3(1.0f, 0.86f, 0.62f))
      .Cylinder(Trs({0, 0, 0}, {90, 0, 0}, {0.72f, 0.14f, 0.72f}), 24);
  b.Color(kWhite).Box(Scale({0, 0, 0}, {0.12f, 0.42f, 0.155f}));
  return b.Take();
}

MeshData SpikedPillar() {
  MeshBuilder b;
  b.Cylinder(Scale({0, 1, 0}, {0.7f, 2, 0.7f}), 16);
  b.Color(kWhite * 0.85f).Sphere(Scale({0, 2, 0}, {0.7f, 0.3f, 0.7f}), 5, 16);
  b.Color(kIron, 0.0f).Cylinder(Scale({0, 0.06f, 0}, {0.95f, 0.12f, 0.95f}), 16);
  b.Color(kSteel, 0.0f);
  for (int ring = 0; ring < 5; ++ring) {
    for (int j = 0; j < 8; ++j) {
      // Odd rings are turned by half a step, which sets their spikes between those of the rings
      // above and below.
      const float angle = j * 45.0f + (ring % 2) * 22.5f;
      const float a = glm::radians(angle);
      const glm::vec3 dir(std::sin(a), 0, std::cos(a));
      const glm::vec3 at = dir * 0.47f + glm::vec3(0, 0.35f + 0.33f * ring, 0);
      // The turn about x points the cone along +z, and the turn about y then swings it to dir.
      // Centred at 0.47 with length 0.3, it runs from 0.32, inside the column's radius of 0.35, to
      // a tip at 0.62.
      b.Cone(Trs(at, {90, angle, 0}, {0.15f, 0.3f, 0.15f}), 8);
    }
  }
  return b.Take();
}

MeshData Hammer() {
  MeshBuilder b;
  // The origin is the hinge and the rest hangs below it, so rotating an instance about its origin
  // swings the hammer. The head's axis lies along x.
  b.Color(kIron, 0.0f).Sphere(Scale({0, 0, 0}, glm::vec3(0.36f)), 6, 10);
  b.Color(kWood, 0.0f).Cylinder(Scale({0, -1.15f, 0}, {0.16f, 2.3f, 0.16f}), 10);
  b.Color(kWhite).Cylinder(Trs({0, -2.4f, 0}, {0, 0, 90}, {0.9f, 1.1f, 0.9f}), 20);
  b.Color(kIron, 0.0f);
  for (int side = -1; side <= 1; side += 2)
    b.Cylinder(Trs({side * 0.5f, -2.4f, 0}, {0, 0, 90}, {0.96f, 0.12f, 0.96f}), 20);
  return b.Take();
}

MeshData MovingBlock() {
  MeshBuilder b;
  b.Box(Scale({0, 0.5f, 0}, {1.6f, 1, 1}));
  b.Color(kIron, 0.0f);
  for (int side = -1; side <= 1; side += 2)
    b.Box(Scale({side * 0.7f, 0.5f, 0}, {0.12f, 1.02f, 1.02f}));
  return b.Take();
}

MeshData Crate() {
  MeshBuilder b;
  b.Color(glm::vec3(0.8f, 0.58f, 0.34f)).Box(Scale({0, 0.5f, 0}, glm::vec3(0.96f)));
  b.Color(glm::vec3(0.56f, 0.37f, 0.2f));
  const float e = 0.46f, t = 0.11f;
  for (int i = -1; i <= 1; i += 2) {
    // Each pair of signs places three battens, one along each axis, which makes 12 for the 12
    // edges. They reach 0.515 from the centre and the body only 0.48, so the frame stands proud.
    for (int j = -1; j <= 1; j += 2) {
      b.Box(Scale({i * e, 0.5f, j * e}, {t, 1.0f, t}));
      b.Box(Scale({0, 0.5f + i * e, j * e}, {1.0f, t, t}));
      b.Box(Scale({i * e, 0.5f + j * e, 0}, {t, t, 1.0f}));
    }
  }
  return b.Take();
}

MeshData Cone() {
  MeshBuilder b;
  b.Color(glm::vec3(0.16f), 0.0f).Box(Scale({0, 0.025f, 0}, {0.6f, 0.05f, 0.6f}));
  // The three frustums stack from 0.05 to 0.35, 0.5 and 0.8, and each starts with the radius the
  // one below ends with. Changing one radius needs the same change in its neighbour.
  b.Color(kWhite).Frustum(Scale({0, 0.2f, 0}, {1, 0.3f, 1}), 0.25f, 0.18f, 16);
  b.Color(kWhite, 0.0f).Frustum(Scale({0, 0.425f, 0}, {1, 0.15f, 1}), 0.18f, 0.14f, 16);
  b.Color(kWhite).Frustum(Scale({0, 0.65f, 0}, {1, 0.3f, 1}), 0.14f, 0.03f, 16);
  return b.Take();
}

// Low-detail figures: boxes and coarse spheres, same proportions, parts and
// colours as the full ones so the switch does not show.
void LowLegs(MeshBuilder& b, float hipY, float spread, float width, float depth, float shade) {
  // Part order and pivots match Legs, so a pose looks the same at both levels. The leg box reaches
  // hipY itself, as 0.55 + 0.45 = 1.
  for (int side = -1; side <= 1; side += 2) {
    const glm::vec3 hip(side * spread, hipY, 0.0f);
    b.Part(side < 0 ? BodyPart::LeftLeg : BodyPart::RightLeg, hip);
    b.Color(kWhite * shade).Box(Scale({hip.x, hipY * 0.55f, 0.0f}, {width, hipY * 0.9f, depth}));
    b.Color(kShoe, 0.0f).Box(Scale({hip.x, 0.04f, 0.025f}, {width * 1.08f, 0.08f, depth * 1.4f}));
  }
}

void LowEyes(MeshBuilder& b, float y, float z, float spread, float size, const glm::vec3& color) {
  // A quad has no thickness, so z must lie just outside the head: 0.132 for the hero, whose head
  // ends at 0.13. Quads face -z, hence the half turn to look forward. The unlit flag is cleared
  // again at the end, or the parts added next would lose their shading.
  b.Color(color, 0.0f).Unlit(true);
  for (int side = -1; side <= 1; side += 2)
    b.Quad(Trs({side * spread, y, z}, {0, 180, 0}, {size, size * 1.3f, 1}));
  b.Unlit(false);
}

MeshData LowHero() {
  MeshBuilder b;
  LowLegs(b, 0.42f, 0.085f, 0.12f, 0.13f, 0.78f);
  b.Part(BodyPart::Rigid);
  // One box from y = 0.42 to 0.74 stands in for hips, torso, shoulders and belt.
  b.Color(kWhite).Box(Scale({0, 0.58f, 0}, {0.31f, 0.32f, 0.18f}));
  b.Part(BodyPart::Head, {0, 0.76f, 0});
  // Round enough that the head and cap do not read as boxes where a member
  // stands a few hundred pixels tall.
  b.Color(kWhite).Sphere(Scale({0, 0.87f, 0}, glm::vec3(0.26f)), 6, 10);
  b.Color(kWhite * 0.72f).Sphere(Scale({0, 0.93f, -0.012f}, {0.275f, 0.17f, 0.275f}), 4, 10);
  LowEyes(b, 0.875f, 0.132f, 0.045f, 0.03f, glm::vec3(0.08f));
  b.Part(BodyPart::GunArms, {0, 0.7f, 0});
  b.Color(kWhite).Box(Between({-0.17f, 0.7f, 0}, {-0.045f, 0.6f, 0.23f}, 0.085f, 0.085f));
  b.Color(kWhite).Box(Between({0.17f, 0.7f, 0}, {0.05f, 0.61f, 0.17f}, 0.085f, 0.085f));
  b.Color(kGunMetal, 0.0f).Box(Scale({0.01f, 0.61f, 0.27f}, {0.085f, 0.13f, 0.42f}));
  b.Color(kBarrel, 0.0f).Box(Scale({0.01f, 0.645f, 0.53f}, {0.05f, 0.05f, 0.18f}));
  return b.Take();
}

MeshData LowEnemy() {
  MeshBuilder b;
  LowLegs(b, 0.42f, 0.095f, 0.14f, 0.15f, 0.72f);
  b.Part(BodyPart::Rigid);
  b.Color(kWhite).Box(Scale({0, 0.6f, 0}, {0.38f, 0.34f, 0.22f}));
  b.Part(BodyPart::Head, {0, 0.77f, 0});
  b.Color(kWhite).Sphere(Scale({0, 0.88f, 0}, glm::vec3(0.28f)), 6, 10);
  b.Color(kIvory, 0.0f);
  for (int side = -1; side <= 1; side += 2)
    b.Cone(Trs({side * 0.1f, 1.0f, 0.0f}, {0, 0, -side * 28.0f}, {0.075f, 0.16f, 0.075f}), 4);
  LowEyes(b, 0.89f, 0.142f, 0.05f, 0.05f, glm::vec3(1.0f, 0.95f, 0.5f));
  for (int side = -1; side <= 1; side += 2) {
    const glm::vec3 shoulder(side * 0.21f, 0.73f, 0), hand(side * 0.25f, 0.47f, 0.04f);
    b.Part(side < 0 ? BodyPart::LeftArm : BodyPart::RightArm, shoulder);
    // Slightly thicker than the full arm, since the fist is left out.
    b.Color(kWhite).Box(Between(shoulder, hand, 0.1f, 0.1f));
    if (side > 0) {
      b.Color(kWood, 0.0f)
          .Box(Between(hand + glm::vec3(0, -0.03f, -0.04f), hand + glm::vec3(0, 0.2f, 0.4f), 0.05f,
                       0.05f));
      b.Color(kDarkWood, 0.0f)
          .Box(Between(hand + glm::vec3(0, 0.12f, 0.24f), hand + glm::vec3(0, 0.24f, 0.48f), 0.1f,
                       0.1f));
    }
  }
  return b.Take();
}

MeshData LowBoss() {
  MeshBuilder b;
  LowLegs(b, 0.38f, 0.12f, 0.17f, 0.19f, 0.7f);
  b.Part(BodyPart::Rigid);
  // Moved forward by 0.02 to make up for the missing belly, so its front lies at 0.19.
  b.Color(kWhite).Box(Scale({0, 0.57f, 0.02f}, {0.52f, 0.38f, 0.34f}));
  b.Color(glm::vec3(0.98f, 0.76f, 0.22f), 0.0f)
      .Box(Scale({0, 0.42f, 0.02f}, {0.53f, 0.06f, 0.35f}));
  for (int side = -1; side <= 1; side += 2)
    b.Color(kIron, 0.0f).Box(Scale({side * 0.28f, 0.77f, 0}, {0.2f, 0.1f, 0.24f}));
  b.Part(BodyPart::Head, {0, 0.76f, 0});
  b.Color(kWhite).Sphere(Scale({0, 0.86f, 0.03f}, glm::vec3(0.26f)), 6, 10);
  b.Color(kIvory, 0.0f);
  for (int side = -1; side <= 1; side += 2)
    b.Cone(Trs({side * 0.12f, 0.98f, 0.0f}, {0, 0, -side * 38.0f}, {0.08f, 0.2f, 0.08f}), 4);
  LowEyes(b, 0.88f, 0.165f, 0.05f, 0.05f, glm::vec3(1.0f, 0.9f, 0.3f));
  for (int side = -1; side <= 1; side += 2) {
    const glm::vec3 shoulder(side * 0.3f, 0.72f, 0), hand(side * 0.34f, 0.44f, 0.05f);
    b.Part(side < 0 ? BodyPart::LeftArm : BodyPart::RightArm, shoulder);
    b.Color(kWhite).Box(Between(shoulder, hand, 0.14f, 0.14f));
    if (side > 0) {
      const glm::vec3 top = hand + glm::vec3(0, 0.26f, 0.42f);
      b.Color(kWood, 0.0f).Box(Between(hand + glm::vec3(0, -0.04f, -0.05f), top, 0.05f, 0.05f));
      b.Color(kIron, 0.0f).Box(Trs(top, {-58, 0, 0}, {0.24f, 0.14f, 0.14f}));
    }
  }
  return b.Take();
}

MeshData LowSpikedPillar() {
  MeshBuilder b;
  // A single column of height 2.15 matches the top of the full pillar with its dome. The spikes
  // drop from 40 to 24 and are a little larger.
  b.Cylinder(Scale({0, 1.075f, 0}, {0.7f, 2.15f, 0.7f}), 8);
  b.Color(kSteel, 0.0f);
  for (int ring = 0; ring < 4; ++ring)
    for (int j = 0; j < 6; ++j) {
      const float angle = j * 60.0f + (ring % 2) * 30.0f;
      const float a = glm::radians(angle);
      const glm::vec3 at =
          glm::vec3(std::sin(a), 0, std::cos(a)) * 0.47f + glm::vec3(0, 0.4f + 0.42f * ring, 0);
      b.Cone(Trs(at, {90, angle, 0}, {0.17f, 0.32f, 0.17f}), 4);
    }
  return b.Take();
}

}  // namespace

// An empty result means the kind has no coarser version. Callers should check for it before
// SetLowDetail, since DrawRuns skips meshes without indices and small instances would vanish.
MeshData BuildLowDetailMesh(MeshKind kind) {
  switch (kind) {
    case MeshKind::Hero:
      return LowHero();
    case MeshKind::Enemy:
      return LowEnemy();
    case MeshKind::Boss:
      return LowBoss();
    case MeshKind::SpikedPillar:
      return LowSpikedPillar();
    case MeshKind::Sphere: {
      MeshBuilder b;
      b.Sphere(glm::mat4(1.0f), 6, 10);
      return b.Take();
    }
    default:
      return {};
  }
}

// Simple shapes are added to b and leave through the last return, while composite ones come from
// functions with a builder of their own.
MeshData BuildMesh(MeshKind kind) {
  MeshBuilder b;
  switch (kind) {
    case MeshKind::Cube:
      b.Box(glm::mat4(1.0f));
      break;
    case MeshKind::Sphere:
      b.Sphere(glm::mat4(1.0f), 12, 20);
      break;
    case MeshKind::Cylinder:
      b.Cylinder(glm::mat4(1.0f), 20);
      break;
    case MeshKind::Quad:
      b.Unlit(true).Quad(glm::mat4(1.0f));
      break;
    case MeshKind::Ground:
      b.Box(Scale({0, -0.05f, 0}, {200, 0.1f, 200}));
      break;
    case MeshKind::TrackSegment:
      return TrackSegment();
    case MeshKind::Hero:
      return Hero();
    case MeshKind::Enemy:
      return Enemy();
    case MeshKind::Boss:
      return Boss();
    case MeshKind::GatePanel:
      return GatePanel();
    case MeshKind::GateFrame:
      return GateFrame();
    case MeshKind::StairStep:
      return StairStep();
    case MeshKind::Coin:
      return Coin();
    case MeshKind::SpikedPillar:
      return SpikedPillar();
    case MeshKind::Hammer:
      return Hammer();
    case MeshKind::MovingBlock:
      return MovingBlock();
    case MeshKind::Crate:
      return Crate();
    case MeshKind::Cone:
      return Cone();
    case MeshKind::Bullet:
      // Stretched along z, its direction of view, and unlit so that it keeps its full colour on
      // the dark side.
      b.Unlit(true).Sphere(Scale({0, 0, 0}, {0.08f, 0.08f, 0.3f}), 4, 8);
      break;
    case MeshKind::Count:
      break;
    default:
      // Kinds not named above go to the scenery builder, so a new kind needs a case here or
      // support there.
      return BuildSceneryMesh(kind);
  }
  return b.Take();
}

}  // namespace tov::gl
