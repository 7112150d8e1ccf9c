#include "tools/level_generator/level_plan.h"

#include <algorithm>
#include <cmath>

#include "game/run/player_controller.h"
#include "game/sim/level_range.h"
#include "tools/level_generator/geometry.h"
#include "tools/level_generator/rng.h"

namespace tov::levelgen {
namespace {

// ---------------------------------------------------------------- tuning of the curve

// The crowd the levels let a good player grow: large enough for big towers,
// small enough that it still fits through one panel of a pair and through
// the free lane beside a hazard.
constexpr int kCrowdCap = 80;
// A shifted divider: the wide panel covers x = 0 with room for a crowd of
// nine columns, the narrow one still takes such a crowd.
constexpr float kDividerShift = 1.4f;

constexpr float kStartZ = 14.0f;
constexpr float kAfterGate = 11.0f;
constexpr float kAfterHazard = 10.0f;
constexpr float kAfterFight = 26.0f;
constexpr float kAfterCoins = 4.0f;
constexpr size_t kMaxEnemies = 24;

// Share of a fight's threat that a crowd of n actually loses: a big crowd
// shoots most enemies before they arrive (measured with the greedy bot).
float LossRatio(int n) {
  if (n <= 30) return 1.2f;
  if (n >= 80) return 0.1f;
  return 1.2f - 1.1f * static_cast<float>(n - 30) / 50.0f;
}

// Members a fight is expected to cost a small crowd, per enemy, by hp.
float EnemyThreat(int hp, bool brute) {
  float t = hp <= 2 ? 0.35f : 0.35f + 0.3f * static_cast<float>(hp - 2);
  return brute ? t + 1.5f : t;
}

// Mechanics in the order the main family introduces them.
enum Mechanic {
  kGates,
  kChoice,
  kMultiply,
  kFight,
  kBoss,
  kPillar,
  kDivide,
  kHammer,
  kChain,
  kMover,
  kToughEnemies,
  kWall,
  kActionGate,
  kDoor,
  kBrute,
  kMechanicCount
};
constexpr int kMainUnlock[kMechanicCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17};
constexpr const char* kMechanicName[kMechanicCount] = {
    "gates",          "gate choice",  "multiply gates", "enemy groups", "boss",
    "spiked pillars", "divide gates", "hammers",        "gate chains",  "moving blocks",
    "tough enemies",  "spike walls",  "skip gates",     "doors",        "brutes"};

const char* const kFinishTexts[] = {"Great!",     "Awesome!",   "Nice run!",    "Unstoppable!",
                                    "Perfect!",   "Brilliant!", "Crowd power!", "Well played!",
                                    "Fantastic!", "Epic!"};

struct Curve {
  float d = 0;
  bool unlocked[kMechanicCount] = {};
  int teaches = -1;
  bool boss = false;
  int beats = 3;
  float enemyRatio = 0.3f;  // threat of a fight per expected member
  int maxHp = 1;
  float bruteShare = 0;
  float hazardWeight = 0;
  float trapChance = 0;
};

Curve MakeCurve(GameMode family, int number, Rng& rng) {
  Curve c;
  const int total = sim::FamilyLevelCount(family);
  switch (family) {
    case GameMode::Mode0:
      c.d = static_cast<float>(number - 1) / static_cast<float>(total - 1);
      for (int m = 0; m < kMechanicCount; ++m) {
        c.unlocked[m] = number >= kMainUnlock[m];
        if (number == kMainUnlock[m]) c.teaches = m;
      }
      c.boss = number % 5 == 0;
      break;
    case GameMode::Mode1:  // gate puzzles: many pairs, chains and skips
    case GameMode::Mode2:  // hazard runs
    case GameMode::Mode3:  // boss rush
      c.d = 0.2f + 0.8f * static_cast<float>(number - 1) / static_cast<float>(total - 1);
      for (int m = 0; m < kMechanicCount; ++m) c.unlocked[m] = true;
      if (number < 4) c.unlocked[kBrute] = c.unlocked[kDoor] = false;
      c.boss = family == GameMode::Mode3 ? number % 2 == 0 : number % 7 == 0;
      break;
  }
  const float d = c.d;
  c.beats = 3 + static_cast<int>(std::lround(5.0f * d)) + rng.Range(0, 1);
  if (family == GameMode::Mode0 && number <= 3) c.beats = 2 + number / 2;
  if (family == GameMode::Mode1) c.beats += 2;
  c.enemyRatio = 0.32f + 0.22f * d;
  c.maxHp = c.unlocked[kToughEnemies] ? 2 + static_cast<int>(std::lround(3.0f * d)) : 1;
  c.bruteShare = c.unlocked[kBrute] ? 0.05f + 0.15f * d : 0.0f;
  c.hazardWeight = family == GameMode::Mode2 ? 3.0f + 2.0f * d
                                             : (family == GameMode::Mode1 ? 0.6f : 1.0f + 1.8f * d);
  const bool teachingStretch = family == GameMode::Mode0 && number <= 10;
  c.trapChance = teachingStretch ? 0.0f : 0.55f + 0.35f * d;
  return c;
}

// ---------------------------------------------------------------- helpers

// Width between the outermost members' centres of a crowd of n (at least
// one member), in the crowd's own grid.
float CrowdSpan(int n) {
  const int col = PlayerController::ColumnsFor(std::max(n, 1));
  const int rows = (std::max(n, 1) + col - 1) / col;
  return static_cast<float>(col - 1) * kMemberSpacing + (rows > 1 ? 0.2f : 0.0f);
}

struct Builder {
  GameMode family;
  int number;
  int attempt;
  Rng rng;
  Curve curve;
  LevelPlan plan;
  float z = kStartZ;
  int greedy = 1;  // crowd a good player has here
  int idle = 1;    // crowd of a player who never steers (takes the middle)
  bool trapPlaced = false;
  int gatesSinceFight = 0;
  int taughtGates = 0;    // gates that showed the lesson of a teaching level
  float strength = 1.0f;  // lowered by later attempts

  bool Has(int m) const { return curve.unlocked[m]; }

  // The best result one side of a pair can give, bounded by the cap.
  GateSide GoodSide(int count) {
    GateSide s;
    const int room = kCrowdCap - count;
    if (room <= 3) {
      s.op = GateOperation::add;
      s.value = std::max(1, room);
      return s;
    }
    const bool teachMultiply = curve.teaches == kMultiply && taughtGates < 2;
    if (teachMultiply) ++taughtGates;
    if (Has(kMultiply) && count >= 2 && count * 2 <= kCrowdCap &&
        (teachMultiply || count <= 12 || rng.Chance(0.35))) {
      s.op = GateOperation::multi;
      s.value = (count * 3 <= kCrowdCap && count <= 8 && rng.Chance(0.5)) ? 3 : 2;
      return s;
    }
    s.op = GateOperation::add;
    const int lo = std::max(2, static_cast<int>(count * 0.3f));
    const int hi = std::max(lo + 2, static_cast<int>(count * 0.9f) + 4);
    s.value = std::min(rng.Range(lo, hi), room);
    return s;
  }

  // A side that loses members (or, early on, a smaller gain).
  GateSide BadSide(int count, const GateSide& good) {
    GateSide s;
    if (curve.teaches == kDivide && taughtGates < 2 && count >= 2) {
      ++taughtGates;
      s.op = GateOperation::devide;
      s.value = 2;
      return s;
    }
    if (!Has(kChoice)) {  // both sides add: the lesson is to take the larger
      s.op = GateOperation::add;
      s.value =
          std::max(1, ApplyGateOperation(good.op, good.value, count) - count - rng.Range(2, 4));
      return s;
    }
    if (Has(kDivide) && count >= 6 && rng.Chance(0.35)) {
      s.op = GateOperation::devide;
      s.value = rng.Range(2, count >= 20 ? 4 : 3);
      return s;
    }
    if (Has(kMultiply) && rng.Chance(0.15) && good.op != GateOperation::multi) {
      // a tempting option that is still worse than the good one
      const int goodResult = ApplyGateOperation(good.op, good.value, count);
      if (count * 2 < goodResult - 2) {
        s.op = GateOperation::multi;
        s.value = 2;
        return s;
      }
    }
    s.op = GateOperation::minus;
    s.value = std::max(1, static_cast<int>(std::lround(count * rng.Range(0.3f, 0.75f))));
    return s;
  }

  void PlaceGate(bool centreGood, int chainNext = -1, bool first = true) {
    PlannedGate g;
    g.z = z;
    g.first = first;
    g.chainNext = chainNext;
    const GateSide good = GoodSide(greedy);
    const GateSide bad = BadSide(greedy, good);
    const bool wideLeft = rng.Chance(0.5);
    g.divider = wideLeft ? kDividerShift : -kDividerShift;
    const GateSide& centre = centreGood ? good : bad;
    const GateSide& side = centreGood ? bad : good;
    g.left = wideLeft ? centre : side;
    g.right = wideLeft ? side : centre;
    greedy = std::max(ApplyGateOperation(good.op, good.value, greedy),
                      ApplyGateOperation(bad.op, bad.value, greedy));
    idle = std::max(0, ApplyGateOperation(centre.op, centre.value, idle));
    plan.gates.push_back(g);
    z += kAfterGate;
    ++gatesSinceFight;
  }

  // A trap gate: the middle panel takes away at least what the idle crowd has.
  void PlaceDeadlyGate() {
    PlannedGate g;
    g.z = z;
    const GateSide good = GoodSide(greedy);
    GateSide deadly;
    if (Has(kDivide) && idle >= 2 && rng.Chance(0.3)) {
      deadly.op = GateOperation::devide;
      deadly.value = idle + rng.Range(1, 6);
    } else {
      deadly.op = GateOperation::minus;
      deadly.value = std::max(idle, greedy / 2) + rng.Range(1, 8);
    }
    const bool wideLeft = rng.Chance(0.5);
    g.divider = wideLeft ? kDividerShift : -kDividerShift;
    g.left = wideLeft ? deadly : good;
    g.right = wideLeft ? good : deadly;
    greedy = ApplyGateOperation(good.op, good.value, greedy);
    idle = std::max(0, ApplyGateOperation(deadly.op, deadly.value, idle));
    plan.gates.push_back(g);
    z += kAfterGate;
    ++gatesSinceFight;
    trapPlaced = true;
  }

  void PlaceChain() {
    const int links = rng.Range(2, 3);
    for (int i = 0; i < links; ++i) {
      const int index = static_cast<int>(plan.gates.size());
      PlaceGate(!(plan.trap && rng.Chance(0.4)), i + 1 < links ? index + 1 : -1, i == 0);
      z -= kAfterGate - 8.0f;  // links stand closer together
    }
    z += kAfterGate - 8.0f;
  }

  // A pair with two bad panels and a skip panel beside it.
  void PlaceSkip() {
    PlannedGate g;
    g.z = z + 3.0f;
    GateSide a, b;
    a.op = GateOperation::minus;
    a.value = std::max(1, static_cast<int>(greedy * rng.Range(0.3f, 0.6f)));
    if (Has(kDivide) && greedy >= 6) {
      b.op = GateOperation::devide;
      b.value = rng.Range(2, 3);
    } else {
      b.op = GateOperation::minus;
      b.value = std::max(1, static_cast<int>(greedy * rng.Range(0.4f, 0.7f)));
    }
    const bool wideLeft = rng.Chance(0.5);
    g.divider = wideLeft ? kDividerShift : -kDividerShift;
    g.left = wideLeft ? a : b;
    g.right = wideLeft ? b : a;
    const GateSide& centre = wideLeft ? g.left : g.right;
    idle = std::max(0, ApplyGateOperation(centre.op, centre.value, idle));
    PlannedActionGate skip;
    skip.z = z;
    // the skip panel stands on the narrow panel's side, clear of the middle
    skip.x = wideLeft ? 2.8f : -2.8f;
    skip.gate = static_cast<int>(plan.gates.size());
    plan.gates.push_back(g);
    plan.actionGates.push_back(skip);
    z += kAfterGate + 3.0f;
    trapPlaced = trapPlaced || plan.trap;
  }

  void PlaceHazard(bool centre) {
    PlannedHazard h;
    h.z = z;
    const float side = rng.Chance(0.5) ? 1.0f : -1.0f;
    std::vector<HazardKind> kinds;
    if (Has(kPillar)) kinds.push_back(HazardKind::Pillar);
    if (Has(kHammer)) kinds.push_back(HazardKind::Hammer);
    if (Has(kMover)) kinds.push_back(HazardKind::Mover);
    if (Has(kWall)) kinds.push_back(HazardKind::Wall);
    if (kinds.empty()) return;
    // a level that teaches a hazard shows that one
    h.kind = kinds[static_cast<size_t>(rng.Range(0, static_cast<int>(kinds.size()) - 1))];
    if (curve.teaches == kPillar) h.kind = HazardKind::Pillar;
    if (curve.teaches == kHammer) h.kind = HazardKind::Hammer;
    if (curve.teaches == kMover) h.kind = HazardKind::Mover;
    if (curve.teaches == kWall) h.kind = HazardKind::Wall;
    const float span = CrowdSpan(greedy);
    switch (h.kind) {
      case HazardKind::Pillar:
        h.x = centre ? 0.0f : side * 2.2f;
        h.speed = rng.Range(3.0f, 6.0f);
        if (centre) idle = idle / 3;
        break;
      case HazardKind::Hammer:
        h.x = centre ? 0.0f : side * 2.3f;
        h.phase = rng.Range(0.2f, 1.2f);
        if (centre) idle = idle / 3;
        break;
      case HazardKind::Mover:
        // sweeps one half of the track; from the middle outward in a trap
        h.width = 3.0f;
        h.x = centre ? side * 1.7f : side * 2.6f;
        h.speed = rng.Range(2.5f, 4.0f);
        h.phase = rng.Range(0.3f, 0.8f);
        if (centre) idle = idle / 2;
        break;
      case HazardKind::Wall: {
        // leaves a lane the expected crowd fits through
        const float lane = std::max(span + 0.6f, 2.2f);
        if (centre) {
          h.width = std::min(3.2f, 2.0f * (kMaxRangeX - lane));
          h.x = 0.0f;
          idle = 0;
        } else {
          h.width = std::min(2.0f * kMaxRangeX - lane - 0.4f, 3.0f);
          h.x = side * (kMaxRangeX + 0.4f - h.width / 2.0f);
        }
        break;
      }
    }
    plan.hazards.push_back(h);
    z += kAfterHazard;
    if (centre) trapPlaced = true;
  }

  // A pillar or a hammer on one side, leaving the middle and the other side free.
  void PlaceNarrowHazard(float side) {
    PlannedHazard h;
    h.z = z;
    h.kind = Has(kHammer) && rng.Chance(0.5) ? HazardKind::Hammer : HazardKind::Pillar;
    h.x = side * (h.kind == HazardKind::Hammer ? 2.3f : 2.2f);
    h.speed = rng.Range(3.0f, 6.0f);
    h.phase = rng.Range(0.2f, 1.2f);
    plan.hazards.push_back(h);
    z += kAfterHazard;
  }

  void PlaceDoor() {
    PlannedDoor d;
    d.triggerZ = z;
    d.doorZ = z + 9.0f;
    d.x = 0.0f;
    d.width = 3.2f;
    d.delay = 0.6f;  // the crowd needs 1.8 s from the trigger to the door
    plan.doors.push_back(d);
    z += 15.0f;
  }

  void PlaceCoins() {
    const int n = rng.Range(4, 7);
    const float x = rng.Range(-2.5f, 2.5f);
    for (int i = 0; i < n; ++i) plan.coins.push_back({x, z + 1.2f * static_cast<float>(i)});
    z += 1.2f * static_cast<float>(n) + kAfterCoins;
  }

  void PlaceFight(bool isEnd) {
    PlannedGroup g;
    g.z = z;
    g.isEnd = isEnd;
    const float budget = std::max(1.0f, curve.enemyRatio * strength * static_cast<float>(greedy));
    float threat = 0;
    std::vector<PlannedEnemy> enemies;
    while (threat < budget && enemies.size() < kMaxEnemies) {
      PlannedEnemy e;
      e.hp = rng.Range(1, curve.maxHp);
      e.brute = rng.Chance(curve.bruteShare) && greedy >= 12;
      if (e.brute) e.hp = std::max(3, e.hp);
      threat += EnemyThreat(e.hp, e.brute);
      enemies.push_back(e);
    }
    if (curve.teaches == kBrute) {
      const size_t brutes = greedy >= 8 ? 2 : 1;
      for (size_t i = 0; i < enemies.size() && i < brutes; ++i) {
        threat += EnemyThreat(std::max(3, enemies[i].hp), true) -
                  EnemyThreat(enemies[i].hp, enemies[i].brute);
        enemies[i].brute = true;
        enemies[i].hp = std::max(3, enemies[i].hp);
      }
    }
    if (curve.teaches == kToughEnemies)
      for (auto& e : enemies) e.hp = std::max(e.hp, 2);
    // A big budget makes the enemies tougher rather than more numerous.
    for (size_t i = 0; Has(kToughEnemies) && threat < budget && !enemies.empty();
         i = (i + 1) % enemies.size()) {
      const float before = EnemyThreat(enemies[i].hp, enemies[i].brute);
      ++enemies[i].hp;
      threat += EnemyThreat(enemies[i].hp, enemies[i].brute) - before;
    }
    // rows of up to four across the middle of the track, so that they meet
    // the crowd head on
    const int perRow = 4;
    for (size_t i = 0; i < enemies.size(); ++i) {
      const int row = static_cast<int>(i) / perRow;
      const int inRow = std::min(perRow, static_cast<int>(enemies.size()) - row * perRow);
      const int col = static_cast<int>(i) % perRow;
      enemies[i].x = (static_cast<float>(col) - static_cast<float>(inRow - 1) / 2.0f) * 0.7f;
      enemies[i].z = kEnemyStandOff + 0.8f * static_cast<float>(row);
    }
    g.enemies = std::move(enemies);
    plan.expectedAtFights.push_back(greedy);
    const int before = greedy;
    greedy = std::max(1, greedy - static_cast<int>(std::lround(threat * LossRatio(before))));
    idle = std::max(0, idle - static_cast<int>(std::lround(threat * LossRatio(idle) * 1.2f)));
    plan.groups.push_back(std::move(g));
    z += kAfterFight;
    gatesSinceFight = 0;
  }

  void PlaceBoss() {
    PlannedGroup g;
    g.z = z;
    g.isEnd = true;
    g.boss = true;
    const float factor = (2.2f + 1.5f * curve.d) * strength;
    g.bossHp = std::max(8, static_cast<int>(std::lround(static_cast<float>(greedy) * factor)) + 6);
    plan.expectedAtFights.push_back(greedy);
    plan.groups.push_back(std::move(g));
    z += kAfterFight;
  }

  void Props() {
    for (float pz = 20.0f; pz < plan.trackEnd; pz += rng.Range(12.0f, 22.0f)) {
      PlannedProp p;
      p.x = (rng.Chance(0.5) ? -1.0f : 1.0f) * rng.Range(6.2f, 8.0f);
      p.z = pz;
      p.windmill = rng.Chance(0.2);
      plan.props.push_back(p);
    }
  }

  void Build() {
    plan.family = family;
    plan.number = number;
    plan.attempt = attempt;
    plan.seed = LevelSeed(static_cast<int>(family), number, attempt);
    rng = Rng(plan.seed);
    curve = MakeCurve(family, number, rng);
    strength = std::pow(0.82f, static_cast<float>(attempt));
    plan.difficulty = curve.d;
    if (curve.teaches >= 0) plan.teaches = kMechanicName[curve.teaches];
    plan.trap = rng.Chance(curve.trapChance);

    // Start crowd: one hero at first, a handful later.
    plan.startMembers = family == GameMode::Mode0 && number <= 3
                            ? 1
                            : 1 + static_cast<int>(std::lround(4.0f * curve.d)) + rng.Range(0, 3);
    greedy = idle = plan.startMembers;

    // The beats before the last fight.
    const int beats = curve.beats;
    int trapBeat = plan.trap ? rng.Range(1, std::max(1, beats - 1)) : -1;
    bool taught = false;
    for (int b = 0; b < beats; ++b) {
      if (rng.Chance(0.35)) PlaceCoins();
      const bool trapHere = b == trapBeat;
      // what the level teaches comes early and is shown twice
      if (curve.teaches >= 0 && !taught && b >= 1) {
        switch (curve.teaches) {
          case kPillar:
          case kHammer:
          case kMover:
          case kWall:
            PlaceHazard(false);
            PlaceHazard(false);
            taught = true;
            continue;
          case kChain:
            PlaceChain();
            taught = true;
            continue;
          case kActionGate:
            PlaceSkip();
            taught = true;
            continue;
          case kDoor:
            PlaceDoor();
            taught = true;
            continue;
          case kFight:
          case kToughEnemies:
          case kBrute:
            if (gatesSinceFight >= 1) {
              PlaceFight(false);
              taught = true;
              continue;
            }
            break;
          default:
            break;
        }
      }
      if (trapHere) {
        if (Has(kWall) || Has(kPillar) || Has(kHammer)) {
          if (rng.Chance(0.5) || !Has(kChoice))
            PlaceHazard(true);
          else
            PlaceDeadlyGate();
        } else {
          PlaceDeadlyGate();
        }
        continue;
      }
      // a fight needs a couple of gates before it
      const bool fightOk = Has(kFight) && gatesSinceFight >= 2 && b + 1 < beats;
      double wGate = 3.0, wChain = Has(kChain) ? 0.8 : 0, wFight = fightOk ? 1.6 : 0,
             wHazard = (Has(kPillar) ? curve.hazardWeight : 0), wSkip = Has(kActionGate) ? 0.35 : 0,
             wDoor = Has(kDoor) ? 0.3 : 0;
      if (family == GameMode::Mode1) {
        wChain *= 2.0;
        wSkip *= 2.0;
      }
      if (b == 0) wFight = wHazard = wSkip = wDoor = 0;
      const double total = wGate + wChain + wFight + wHazard + wSkip + wDoor;
      double pick = rng.Unit() * total;
      if ((pick -= wGate) < 0)
        PlaceGate(!(plan.trap && rng.Chance(0.35)));
      else if ((pick -= wChain) < 0)
        PlaceChain();
      else if ((pick -= wFight) < 0)
        PlaceFight(false);
      else if ((pick -= wHazard) < 0) {
        PlaceHazard(plan.trap && rng.Chance(0.5));
        // later on hazards come in pairs the crowd weaves between
        if (rng.Chance(0.2 + 0.5 * curve.d) && !plan.hazards.empty()) {
          z -= kAfterHazard - 6.0f;
          PlaceNarrowHazard(plan.hazards.back().x > 0 ? -1.0f : 1.0f);
        }
      } else if ((pick -= wSkip) < 0)
        PlaceSkip();
      else
        PlaceDoor();
    }
    if (plan.trap && !trapPlaced) {
      if (Has(kWall) || Has(kPillar))
        PlaceHazard(true);
      else
        PlaceDeadlyGate();
    }
    while (gatesSinceFight < 1) PlaceGate(true);
    if (curve.boss)
      PlaceBoss();
    else
      PlaceFight(true);

    plan.finishZ = z - kAfterFight + 14.0f;
    // the staircase is placed up to about 25 units past the last fight and
    // runs 50 steps on
    plan.trackEnd = plan.finishZ + 90.0f;
    Props();

    // Hints: the main family explains what it teaches; challenge families
    // show their own hint.
    if (family == GameMode::Mode0)
      plan.hint = curve.teaches >= 0 ? Hint::Text : Hint::NoHint;
    else
      plan.hint = family == GameMode::Mode1 ? Hint::Other : Hint::NoHint;
    plan.finishStr = curve.boss ? "Boss down!" : kFinishTexts[rng.Range(0, 9)];
  }
};

}  // namespace

const char* HazardName(HazardKind k) {
  switch (k) {
    case HazardKind::Pillar:
      return "pillar";
    case HazardKind::Hammer:
      return "hammer";
    case HazardKind::Mover:
      return "mover";
    case HazardKind::Wall:
      return "wall";
  }
  return "?";
}

const char* HintName(Hint h) {
  switch (h) {
    case Hint::Text:
      return "Text";
    case Hint::Image:
      return "Image";
    case Hint::NoHint:
      return "NoHint";
    case Hint::Other:
      return "Other";
  }
  return "NoHint";
}

LevelPlan PlanLevel(GameMode family, int number, int attempt) {
  Builder b{family, number, attempt, Rng(0), {}, {}};
  b.Build();
  return b.plan;
}

}  // namespace tov::levelgen
