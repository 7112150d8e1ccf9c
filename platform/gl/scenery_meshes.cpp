/*
 * Builds the track parts and roadside props as meshes out of boxes, cylinders, spheres and tapered
 * shapes. BuildSceneryMesh picks one function by kind; that function fills a local MeshBuilder and
 * returns what Take yields, so calls share no mutable state. A Color call holds for the shapes
 * added after it, so the order of calls within a function matters. Most parts are white or a grey
 * scaled from white, which varies brightness without adding a hue.
 */
#include "platform/gl/scenery_meshes.h"

#include <cmath>

#include "platform/gl/mesh_builder.h"

namespace tov::gl {

using render::MeshData;
using render::MeshKind;

namespace {

const glm::vec3 kWhite{1.0f};
const glm::vec3 kTrunk{0.45f, 0.3f, 0.2f};

glm::mat4 At(const glm::vec3& centre, const glm::vec3& size) {
  return Trs(centre, glm::vec3(0.0f), size);
}

// Floor, rails and trim are separate meshes so each takes its own colour
// from a setting; together they cover what TrackSegment draws.
MeshData TrackFloor() {
  MeshBuilder b;
  // Tile centres run 1, 3, 5, 7, 9 and each tile is 2 long, so they abut from z = 0 to 10. The
  // alternating 0.93 shade makes the joints visible as stripes.
  for (int i = 0; i < 5; ++i)
    b.Color(kWhite * (i % 2 == 0 ? 1.0f : 0.93f))
        .Box(At({0, -0.3f, 1.0f + 2.0f * i}, {10, 0.6f, 2}));
  return b.Take();
}

MeshData TrackRail() {
  MeshBuilder b;
  for (int side = -1; side <= 1; side += 2) {
    // At 5.15 with width 0.3 the rail spans x 5.0 to 5.3, so its inner face meets the edge of the
    // 10-wide floor. Changing the floor width means moving rail, skirt and trim together.
    b.Color(kWhite).Box(At({side * 5.15f, -0.1f, 5}, {0.3f, 0.8f, 10}));
    // A darker skirt under the floor's edge gives the track a visible thickness.
    b.Color(kWhite * 0.7f).Box(At({side * 5.15f, -0.75f, 5}, {0.26f, 0.5f, 10}));
  }
  return b.Take();
}

MeshData TrackTrim() {
  MeshBuilder b;
  // A hair shorter than the rail, so its ends do not share the rail's.
  for (int side = -1; side <= 1; side += 2)
    b.Box(At({side * 5.15f, 0.32f, 5}, {0.36f, 0.06f, 9.99f}));
  return b.Take();
}

// Posts stop under the beam, and the beam is thinner than the posts, so no
// two faces lie in one plane (that is what striped the old frame).
MeshData GatePost() {
  MeshBuilder b;
  b.Color(kWhite).Box(At({0, 1.53f, 0}, {0.22f, 2.94f, 0.22f}));
  b.Color(kWhite * 0.8f).Box(At({0, 0.07f, 0}, {0.38f, 0.14f, 0.38f}));
  b.Color(kWhite).Sphere(At({0, 3.2f, 0}, glm::vec3(0.32f)), 6, 10);
  return b.Take();
}

MeshData GateBeam() {
  MeshBuilder b;
  // One unit long in x, so an x scale applied to this mesh is directly the length of the beam.
  b.Color(kWhite).Box(At({0, 3.0f, 0}, {1.0f, 0.16f, 0.14f}));
  return b.Take();
}

MeshData PineTree() {
  MeshBuilder b;
  b.Color(kTrunk, 0.0f).Cylinder(At({0, 0.4f, 0}, {0.28f, 0.8f, 0.28f}), 6);
  b.Color(kWhite).Frustum(At({0, 1.2f, 0}, {1, 1.0f, 1}), 0.95f, 0.45f, 7);
  b.Color(kWhite * 0.9f).Frustum(At({0, 1.95f, 0}, {1, 0.9f, 1}), 0.75f, 0.3f, 7);
  b.Color(kWhite * 0.82f).Cone(At({0, 2.7f, 0}, {1.0f, 1.0f, 1.0f}), 7);
  return b.Take();
}

MeshData RoundTree() {
  MeshBuilder b;
  b.Color(kTrunk, 0.0f).Cylinder(At({0, 0.6f, 0}, {0.26f, 1.2f, 0.26f}), 6);
  b.Color(kWhite).Sphere(At({0, 1.75f, 0}, {1.6f, 1.4f, 1.6f}), 5, 8);
  // The smaller ball reaches x = 0.9, past the crown's 0.8, which breaks the symmetric outline.
  b.Color(kWhite * 0.88f).Sphere(At({0.45f, 1.45f, -0.2f}, glm::vec3(0.9f)), 4, 7);
  return b.Take();
}

MeshData Rock() {
  MeshBuilder b;
  // Both lumps reach below y = 0 (this one to about -0.18), so no gap shows under the rock on
  // level ground.
  b.Color(kWhite).Sphere(Trs({0, 0.2f, 0}, {0, 25, 0}, {1.2f, 0.75f, 0.95f}), 4, 6);
  b.Color(kWhite * 0.85f).Sphere(Trs({0.45f, 0.12f, 0.25f}, {0, 60, 0}, {0.6f, 0.45f, 0.5f}), 3, 5);
  return b.Take();
}

MeshData Cactus() {
  MeshBuilder b;
  b.Color(kWhite).Cylinder(At({0, 1.2f, 0}, {0.42f, 2.4f, 0.42f}), 8);
  b.Sphere(At({0, 2.4f, 0}, {0.42f, 0.3f, 0.42f}), 3, 8);
  for (int side = -1; side <= 1; side += 2) {
    // The arms sit at different heights. With y = 1.0 the left upright runs from 1.0 to 1.7 and
    // its cap is centred on the end; the right one runs from 1.35 to 2.05.
    const float y = side < 0 ? 1.0f : 1.35f;
    b.Color(kWhite * 0.92f)
        .Cylinder(Trs({side * 0.38f, y, 0}, {0, 0, 90}, {0.26f, 0.45f, 0.26f}), 6);
    b.Cylinder(At({side * 0.58f, y + 0.35f, 0}, {0.26f, 0.7f, 0.26f}), 6);
    b.Sphere(At({side * 0.58f, y + 0.7f, 0}, {0.26f, 0.2f, 0.26f}), 3, 6);
  }
  return b.Take();
}

MeshData Building() {
  MeshBuilder b;
  b.Color(kWhite).Box(At({0, 2.0f, 0}, {2.0f, 4.0f, 2.0f}));
  b.Color(kWhite * 0.75f).Box(At({0, 4.08f, 0}, {2.1f, 0.16f, 2.1f}));
  // Window bands, lit a little so the street reads at dusk too.
  b.Color(glm::vec3(0.95f, 0.88f, 0.55f), 0.0f);
  for (int floor = 0; floor < 3; ++floor) {
    const float y = 1.0f + floor * 1.1f;
    // Two crossed boxes put a band on all four walls: 2.04 against the body's 2.0 lifts it 0.02
    // off the wall, and 1.7 leaves 0.15 clear at the corners.
    b.Box(At({0, y, 0}, {2.04f, 0.36f, 1.7f}));
    b.Box(At({0, y, 0}, {1.7f, 0.36f, 2.04f}));
  }
  return b.Take();
}

MeshData PalmTree() {
  MeshBuilder b;
  b.Color(kTrunk * 1.3f, 0.0f);
  // Each segment moves 0.12 sideways and 0.62 up; being 0.64 tall and tilted 8 degrees, the
  // segments form one leaning, thinning trunk that ends near the crown at (0.6, 3.2).
  for (int i = 0; i < 5; ++i)
    b.Frustum(Trs({0.12f * i, 0.35f + 0.62f * i, 0}, {0, 0, -8.0f}, {1, 0.64f, 1}),
              0.16f - 0.012f * i, 0.14f - 0.012f * i, 6);
  b.Color(kWhite);
  // The right-hand offset applies first, inside the frond's scaled frame, so 0.75 becomes 1.275
  // along its 1.7 length. That makes the fronds turn around the crown, 60 degrees apart, instead
  // of around their own middles.
  for (int j = 0; j < 6; ++j)
    b.Box(Trs({0.6f, 3.2f, 0}, {0, j * 60.0f, 28.0f}, {0.35f, 0.05f, 1.7f}) *
          Trs({0, 0, 0.75f}, glm::vec3(0.0f), glm::vec3(1.0f)));
  return b.Take();
}

MeshData Crystal() {
  MeshBuilder b;
  // A top radius of 0 turns the frustum into a spike. The two smaller spikes tilt away from this
  // one, each towards the side it stands on.
  b.Color(kWhite).Frustum(Trs({0, 0.8f, 0}, {8, 0, 0}, {1, 1.6f, 1}), 0.28f, 0.0f, 5);
  b.Color(kWhite * 0.85f)
      .Frustum(Trs({0.35f, 0.5f, 0.1f}, {0, 0, -22}, {1, 1.0f, 1}), 0.2f, 0.0f, 5);
  b.Color(kWhite * 0.92f)
      .Frustum(Trs({-0.3f, 0.45f, -0.1f}, {0, 0, 25}, {1, 0.9f, 1}), 0.18f, 0.0f, 5);
  return b.Take();
}

MeshData Hill() {
  MeshBuilder b;
  // Centred on the origin, so only the upper half shows above y = 0: a dome 1 high and 4 across.
  b.Color(kWhite).Sphere(At({0, 0, 0}, {4.0f, 2.0f, 4.0f}), 4, 10);
  return b.Take();
}

}  // namespace

// A new kind needs its own case here; without one the default quietly returns an empty mesh.
MeshData BuildSceneryMesh(MeshKind kind) {
  switch (kind) {
    case MeshKind::TrackFloor:
      return TrackFloor();
    case MeshKind::TrackRail:
      return TrackRail();
    case MeshKind::TrackTrim:
      return TrackTrim();
    case MeshKind::GatePost:
      return GatePost();
    case MeshKind::GateBeam:
      return GateBeam();
    case MeshKind::PineTree:
      return PineTree();
    case MeshKind::RoundTree:
      return RoundTree();
    case MeshKind::Rock:
      return Rock();
    case MeshKind::Cactus:
      return Cactus();
    case MeshKind::Building:
      return Building();
    case MeshKind::PalmTree:
      return PalmTree();
    case MeshKind::Crystal:
      return Crystal();
    case MeshKind::Hill:
      return Hill();
    default:
      return {};
  }
}

}  // namespace tov::gl
