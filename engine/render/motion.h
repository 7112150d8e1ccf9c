#pragma once
#include <cstdint>

#include "engine/render/mesh_kind.h"

namespace tov::render {

// Stand-in for baked character animation: the renderer poses the figure
// meshes (Hero, Enemy, Boss) from a motion and the seconds since it started.
enum class Motion : uint8_t { None, Run, Shoot, Idle, Attack, Dead };

constexpr int kNoClip = -1;

// Maps the shared baked clip numbers of each character kind to a motion.
// Crowd members: 0 run, 1 shoot, 2 idle. Enemies: 1 attack, 3 idle, 4 run.
constexpr Motion MotionForClip(MeshKind kind, int clip) {
  switch (kind) {
    case MeshKind::Hero:
      switch (clip) {
        case 0:
          return Motion::Run;
        case 1:
          return Motion::Shoot;
        case 2:
          return Motion::Idle;
        default:
          return Motion::None;
      }
    case MeshKind::Enemy:
    case MeshKind::Boss:
      switch (clip) {
        case 1:
          return Motion::Attack;
        case 3:
          return Motion::Idle;
        case 4:
          return Motion::Run;
        default:
          return Motion::None;
      }
    default:
      return Motion::None;
  }
}

}  // namespace tov::render
