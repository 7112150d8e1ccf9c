#pragma once
// Watches one simulated run and writes its events (run_event_log.h).
//
// The run's own components are not changed: small listener components are
// added beside the gates, hazards, enemies and weapons of the play copy, so
// that they hear the same contacts right after the run's component has acted
// on them, and the crowd, the groups and the coins are compared after every
// physics step and every frame.
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/ref.h"
#include "game/sim/run_event_log.h"

namespace tov {
class Character;
class CoinObj;
class EnemyPoint;
class Gate;
class GameObject;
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
  void NoteCause(Character* c, const std::string& cause, const std::string& by);
  void OnGateUsed(Gate* gate, const std::string& side, int op, int value);
  void OnSkipGate(const std::string& name, const Gate* spent);
  bool GateRecorded(const Gate* gate) const;

 private:
  struct Tracked {
    Ref<Character> character;
    std::string name;
    std::string group;  // enemies only
    bool enemy = false;
    bool dead = false;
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
  struct Cause {
    std::string cause, by;
  };

  void TrackMembers();
  void ReportDeaths();
  int CrowdCount() const;

  World& world_;
  RunEventLog& log_;
  double start_ = 0;
  bool attached_ = false;
  std::vector<Tracked> tracked_;
  std::unordered_set<const Character*> known_;  // members already tracked
  std::map<const Character*, Cause> causes_;
  std::vector<GroupState> groups_;
  std::vector<CoinState> coins_;
  std::vector<const Gate*> usedGates_;
  std::vector<std::string> skipsSeen_;
  bool fighting_ = false;
  std::string fightGroup_;
  bool bossing_ = false;
  int lastCount_ = 0;
  bool won_ = false, lost_ = false;
  bool winPending_ = false, losePending_ = false;
  int membersAtWin_ = 0;
  std::vector<int> towerRows_;
  class System;
  System* system_ = nullptr;
};

}  // namespace tov::sim
