/*
 * Looks up the motion for pairs of mesh kind and clip number and compares it with a table. A clip
 * number has meaning only together with its kind: clip 1 is Shoot for Hero but Attack for Enemy.
 */
#include "engine/render/motion.h"

#include <gtest/gtest.h>

namespace tov {
namespace {

using render::MeshKind;
using render::Motion;

TEST(MotionForClip, FollowsTheSharedClipNumbers) {
  const struct {
    MeshKind kind;
    int clip;
    Motion motion;
  } cases[] = {
      {MeshKind::Hero, 0, Motion::Run},
      {MeshKind::Hero, 1, Motion::Shoot},
      {MeshKind::Hero, 2, Motion::Idle},
      {MeshKind::Hero, 3, Motion::None},
      {MeshKind::Enemy, 1, Motion::Attack},
      {MeshKind::Enemy, 3, Motion::Idle},
      {MeshKind::Enemy, 4, Motion::Run},
      {MeshKind::Enemy, 0, Motion::None},
      {MeshKind::Boss, 4, Motion::Run},
      {MeshKind::Crate, 0, Motion::None},
      {MeshKind::Hero, render::kNoClip, Motion::None},
  };
  // One loop serves all rows, so the kind and clip are printed to tell which failed.
  for (const auto& c : cases)
    EXPECT_EQ(render::MotionForClip(c.kind, c.clip), c.motion)
        << render::MeshKindName(c.kind) << " clip " << c.clip;
}

}  // namespace
}  // namespace tov
