#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/field_codec.h"

namespace tov::render {

// Built-in procedural meshes. Sizes are at scale 1; the model matrix scales
// them. Parts drawn in white take the instance colour, the rest keeps its own.
enum class MeshKind : uint16_t {
  Cube,          // 1 x 1 x 1 centred on the origin
  Sphere,        // radius 0.5 centred on the origin
  Cylinder,      // radius 0.5, height 1, y up, centred
  Quad,          // 1 x 1 in the xy plane facing -z, unlit (bars, markers)
  Ground,        // 200 x 200 plane at y = 0
  TrackSegment,  // floor 10 wide (x -5..5), top at y = 0, z 0..10, light side rails
  Hero,          // 1 tall figure on its feet at the origin, facing +z, gun held forward
  Enemy,         // 1 tall figure with horns and a club in the right hand
  Boss,          // 1 tall, broad figure with shoulder plates and a big club
  GatePanel,     // 3.6 wide, 2.6 tall translucent sheet, bottom at y = 0.3
  GateFrame,     // two posts and a top beam around a gate panel
  StairStep,     // 4 wide, 0.5 tall, 1 deep step, top at y = 0, z 0..1
  Coin,          // disc of radius 0.5 facing z, 0.12 thick
  SpikedPillar,  // post of radius 0.35, 2 tall, with metal spikes all round
  Hammer,        // pivot at the origin, handle down to a head at y = -2.4
  MovingBlock,   // 1.6 x 1 x 1 block with bevelled caps, bottom at y = 0
  Crate,         // 1 x 1 x 1 wooden crate, bottom at y = 0
  Cone,          // traffic cone 0.8 tall on its base
  Bullet,        // capsule 0.08 thick, 0.3 long along z
  TrackFloor,    // the floor of a TrackSegment alone: 10 wide, top at y = 0, z 0..10
  TrackRail,     // the two side rails of a TrackSegment
  TrackTrim,     // the thin strips on top of the rails
  GatePost,      // post 3.1 tall with a foot and a ball cap, on the ground at the origin
  GateBeam,      // top beam 1 long (x -0.5..0.5) between two posts, at y = 3.0
  PineTree,      // cone-shaped tree about 3 tall on its trunk
  RoundTree,     // round-crowned tree about 2.6 tall
  Rock,          // low rock about 1.2 wide, sitting on the ground
  Cactus,        // saguaro about 2.4 tall with two arms
  Building,      // block 2 x 4 x 2 with window bands, bottom at y = 0
  PalmTree,      // leaning trunk with fronds, about 3.4 tall
  Crystal,       // cluster of three crystals about 1.8 tall
  Hill,          // wide low mound 1 tall, 4 across, for far scenery
  Count
};

// Mesh handle: the built-in kinds first, meshes uploaded at run time after them.
using MeshId = uint32_t;
constexpr MeshId ToMeshId(MeshKind kind) {
  return static_cast<MeshId>(kind);
}
constexpr MeshId kFirstCustomMesh = static_cast<MeshId>(MeshKind::Count);

constexpr std::string_view MeshKindName(MeshKind kind) {
  constexpr std::string_view kNames[] = {
      "Cube",     "Sphere",       "Cylinder",  "Quad",        "Ground",    "TrackSegment",
      "Hero",     "Enemy",        "Boss",      "GatePanel",   "GateFrame", "StairStep",
      "Coin",     "SpikedPillar", "Hammer",    "MovingBlock", "Crate",     "Cone",
      "Bullet",   "TrackFloor",   "TrackRail", "TrackTrim",   "GatePost",  "GateBeam",
      "PineTree", "RoundTree",    "Rock",      "Cactus",      "Building",  "PalmTree",
      "Crystal",  "Hill"};
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(MeshKind::Count));
  const auto i = static_cast<size_t>(kind);
  return i < static_cast<size_t>(MeshKind::Count) ? kNames[i] : std::string_view("?");
}

}  // namespace tov::render

// Scene data names a mesh kind by its enumerator name ("Hero", "GatePanel").
TOV_ENUM_NAMES(
    tov::render::MeshKind, {tov::render::MeshKind::Cube, "Cube"},
    {tov::render::MeshKind::Sphere, "Sphere"}, {tov::render::MeshKind::Cylinder, "Cylinder"},
    {tov::render::MeshKind::Quad, "Quad"}, {tov::render::MeshKind::Ground, "Ground"},
    {tov::render::MeshKind::TrackSegment, "TrackSegment"}, {tov::render::MeshKind::Hero, "Hero"},
    {tov::render::MeshKind::Enemy, "Enemy"}, {tov::render::MeshKind::Boss, "Boss"},
    {tov::render::MeshKind::GatePanel, "GatePanel"},
    {tov::render::MeshKind::GateFrame, "GateFrame"},
    {tov::render::MeshKind::StairStep, "StairStep"}, {tov::render::MeshKind::Coin, "Coin"},
    {tov::render::MeshKind::SpikedPillar, "SpikedPillar"},
    {tov::render::MeshKind::Hammer, "Hammer"}, {tov::render::MeshKind::MovingBlock, "MovingBlock"},
    {tov::render::MeshKind::Crate, "Crate"}, {tov::render::MeshKind::Cone, "Cone"},
    {tov::render::MeshKind::Bullet, "Bullet"}, {tov::render::MeshKind::TrackFloor, "TrackFloor"},
    {tov::render::MeshKind::TrackRail, "TrackRail"},
    {tov::render::MeshKind::TrackTrim, "TrackTrim"}, {tov::render::MeshKind::GatePost, "GatePost"},
    {tov::render::MeshKind::GateBeam, "GateBeam"}, {tov::render::MeshKind::PineTree, "PineTree"},
    {tov::render::MeshKind::RoundTree, "RoundTree"}, {tov::render::MeshKind::Rock, "Rock"},
    {tov::render::MeshKind::Cactus, "Cactus"}, {tov::render::MeshKind::Building, "Building"},
    {tov::render::MeshKind::PalmTree, "PalmTree"}, {tov::render::MeshKind::Crystal, "Crystal"},
    {tov::render::MeshKind::Hill, "Hill"})
