#pragma once
// What one level holds, decided by the difficulty curve before anything is
// written: pieces with their places along the track and their values.
// Families, gate operations and their arithmetic are the game's own.
#include <cstdint>
#include <string>
#include <vector>

#include "game/foundation/game_mode.h"
#include "game/run/gate_operation.h"

namespace tov::levelgen {

struct GateSide {
  GateOperation op = GateOperation::add;
  int value = 1;
};

struct PlannedGate {
  float z = 0;
  GateSide left, right;
  // x of the gap between the two panels: the wider panel covers the middle
  // of the track.
  float divider = 0;
  int chainNext = -1;  // index of the next gate of the chain, or -1
  bool first = true;   // first of its chain
};

struct PlannedEnemy {
  float x = 0, z = 0;  // inside the group
  int hp = 1;
  bool brute = false;
};

struct PlannedGroup {
  float z = 0;
  std::vector<PlannedEnemy> enemies;
  bool isEnd = false;
  bool boss = false;
  int bossHp = 0;
};

enum class HazardKind { Pillar, Hammer, Mover, Wall };
const char* HazardName(HazardKind k);

struct PlannedHazard {
  HazardKind kind = HazardKind::Pillar;
  float z = 0;
  float x = 0;      // centre (Mover: centre of its sweep)
  float width = 0;  // Wall: width; Mover: sweep from x - width/2 to x + width/2
  float phase = 0;  // Hammer: seconds before the first strike; Mover: pause at each end
  float speed = 0;  // Mover speed, Pillar spin (degrees per frame)
};

struct PlannedCoin {
  float x = 0, z = 0;
};

// A single panel beside a gate pair that spends the pair for every member
// passing it (the crowd skips a pair with two bad options).
struct PlannedActionGate {
  float z = 0, x = 0;
  int gate = -1;  // the pair it spends
};

// A barrier across part of the track that an action trigger takes away
// `delay` seconds after the crowd reaches the trigger.
struct PlannedDoor {
  float triggerZ = 0, doorZ = 0, x = 0, width = 0, delay = 0;
};

struct PlannedProp {
  float x = 0, z = 0;
  bool windmill = false;
};

enum class Hint { Text, Image, NoHint, Other };
const char* HintName(Hint h);

struct LevelPlan {
  GameMode family = GameMode::Mode0;
  int number = 1;
  int attempt = 0;
  uint64_t seed = 0;
  float difficulty = 0;  // 0 .. 1 along the family
  std::string teaches;   // mechanic introduced by this level, if any
  bool trap = false;     // the middle of the track is made deadly somewhere
  int startMembers = 1;
  Hint hint = Hint::NoHint;
  std::string finishStr;
  std::vector<PlannedGate> gates;
  std::vector<PlannedGroup> groups;
  std::vector<PlannedHazard> hazards;
  std::vector<PlannedCoin> coins;
  std::vector<PlannedActionGate> actionGates;
  std::vector<PlannedDoor> doors;
  std::vector<PlannedProp> props;
  float finishZ = 0;
  float trackEnd = 0;
  // The crowd the curve expects a good player to bring to each fight.
  std::vector<int> expectedAtFights;
};

// The curve: family, level number and attempt give one plan. A later
// attempt of the same level is the same design with weaker opposition.
LevelPlan PlanLevel(GameMode family, int number, int attempt);

}  // namespace tov::levelgen
