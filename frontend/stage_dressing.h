#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace tov {

class Character;
class KillerTriggerObj;
class MeshRenderer;
class StairObj;
class World;

// The run's objects are dressed through their render components only
// (MeshRenderer colour, scale, emission and the transforms of objects that
// carry nothing but looks), so the rules never see a difference.
namespace StageDressing {

enum class HazardKind { Wall, Door, Hammer, Mover };

// An enemy's or boss's hit points (0 for crowd members).
int HitPoints(const Character& c);
// The figure mesh of a unit (Hero, Enemy or Boss), null when it has none.
MeshRenderer* FigureOf(const Character& c);
// Heroes get a little spread of heights so a crowd reads as many heads;
// brutes and the boss grow with their hit points.
void DressUnit(Character& c, int hp);
// How much bigger the boss looks for its hit points (1 at 40 or fewer).
float BossScale(int hp);
// A mesh of the boss with the render offset it had before it sank.
struct SunkPart {
  Ref<MeshRenderer> look;
  glm::vec3 offset{0.0f};
};
std::vector<SunkPart> BossParts(const Character& boss);
// After the boss's death (t01 from 0 to 1 and on; < 0 while it lives): the
// body sinks into the ground and its health bar goes.
void BossAfterDeath(Character& boss, float t01, const std::vector<SunkPart>& parts);

// What the finish pays per member for a tower that tops out on the step.
int StepFactor(int stepIndex);
std::string FactorText(int factor);  // "x2"
// The factor on the first step that pays it ("x1" where a two-row tower
// stops, "x2" where six rows reach, "x3" for eleven, ...), "" between.
std::string StepLabel(int stepIndex);
enum class StepState { Plain, Reached, Beyond };
// The step's colour climbs through the rainbow with its height; the
// reached one shines gold and, once the climb is over, the steps beyond it
// fade to grey so the height reached stands out.
void DressStep(StairObj& step, int stepIndex, StepState state, float now);
// The finish arch and its star sink away once the tower starts (t01 0..1).
void ClearFinishArch(World& world, float t01);

// What a killer on the track is, from the objects around it.
HazardKind KindOf(const KillerTriggerObj& k);
// Dangerous colours for the killer's own mesh.
void DressHazard(KillerTriggerObj& k, HazardKind kind);

}  // namespace StageDressing
}  // namespace tov
