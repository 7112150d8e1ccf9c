#pragma once
// Watches one simulated run and writes its events (run_event_log.h).
//
// What the run measures itself is read where it happens: a gate option keeps
// the crowd size it was applied to, every unit keeps the cause of its death,
// and every member death is told while it happens, so the crowd is counted
// right after it. Small listener components added beside the gates, hazards,
// enemies and weapons of the play copy hear the same contacts right after the
// run's component has acted on them and name the piece; the groups, the
// enemies and the coins are compared after every physics step and frame.
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/run/death_cause.h"
#include "game/sim/run_event_log.h"

namespace tov {
class Character;
class CoinObj;
class EnemyPoint;
class Gate;
class GameObject;
class PlayerCharacter;
class World;
}  // namespace tov

namespace tov::sim {

class RunRecorder {
 public:
  RunRecorder(World& world, RunEventLog& log);
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Starts watching the pieces of a play copy; t = 0 from now on.
  void Attach(GameObject* playCopy);
  double Now() const;

  // Compares the run with what was seen last (called by the recorder's
  // engine system after every physics step and at the end of every frame).
  void Poll();

  // ---- called by the listeners
  // The piece that killed member `c` of `cause` (the member's own death
  // told the cause); only a death of that cause takes the name.
  void NoteKiller(Character* c, DeathCause cause, const std::string& by);
  void OnGateUsed(Gate* gate, const std::string& side, int op, int value, int before);
  void OnSkipGate(const std::string& name, const Gate* spent);
  bool GateRecorded(const Gate* gate) const;

 private:
  struct TrackedEnemy {
    Ref<Character> character;
    std::string name;
    std::string group;
    bool dead = false;
  };
  // A member death as it happened; written at the next poll, once the
  // contact that caused it has named the killer.
  struct MemberDeath {
    const Character* member;  // only compared, never read
    DeathCause cause;
    std::string by;
    int members;  // the crowd right after this death
    double t;
  };
  struct GroupState {
    Ref<EnemyPoint> group;
    std::string name;
    bool engaged = false;
    bool boss = false;
  };
  struct CoinState {
    Ref<CoinObj> coin;
    std::string name;
    bool taken = false;
  };

  void OnMemberDead(PlayerCharacter& member);
  void ReportDeaths();
  int CrowdCount() const;

  World& world_;
  RunEventLog& log_;
  double start_ = 0;
  bool attached_ = false;
  std::vector<TrackedEnemy> enemies_;
  std::vector<MemberDeath> memberDeaths_;
  std::vector<GroupState> groups_;
  std::vector<CoinState> coins_;
  std::vector<const Gate*> usedGates_;
  std::vector<std::string> skipsSeen_;
  bool fighting_ = false;
  std::string fightGroup_;
  bool won_ = false, lost_ = false;
  bool winPending_ = false, losePending_ = false;
  int membersAtWin_ = 0;
  std::vector<int> towerRows_;
  class System;
  System* system_ = nullptr;
};

}  // namespace tov::sim
