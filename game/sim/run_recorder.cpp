/*
 * Watches one simulated run and turns what happens into log events. Attach walks the play copy,
 * puts listeners beside the pieces that matter and lists the enemies, groups and coins. Contacts
 * and the game's static events then reach the recorder as they happen, while a world system calls
 * Poll to find changes by comparing flags. Deaths, the win and the loss wait for Poll, so that a
 * listener can still name the killer and the deaths stand before the result. Nothing is recorded
 * before Attach.
 */
#include "game/sim/run_recorder.h"

#include <algorithm>

#include "engine/core/engine_system.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "game/levelflow/level_map.h"
#include "game/run/boss_character.h"
#include "game/run/coin_obj.h"
#include "game/run/enemy_character.h"
#include "game/run/enemy_point.h"
#include "game/run/enemy_weapon.h"
#include "game/run/gate.h"
#include "game/run/gate_action.h"
#include "game/run/gate_option.h"
#include "game/run/killable_obj_interface.h"
#include "game/run/player_character.h"
#include "game/run/player_controller.h"

namespace tov::sim {

// Owned by the world, which may go on stepping it after the recorder is gone; hence the null
// checks on the recorder.
class RunRecorder::System : public EngineSystem {
 public:
  RunRecorder* recorder = nullptr;
  void FixedStep(World&, float) override {
    if (recorder) recorder->Poll();
  }
  void EndOfFrame(World&) override {
    if (recorder) recorder->Poll();
  }
};

namespace {

Character* CharacterOf(Collider* other) {
  return other ? other->GetComponent<Character>() : nullptr;
}

// Beside a gate option: hears the contact right after the option applied it.
class GateListener : public Component {
 public:
  RunRecorder* recorder = nullptr;
  Ref<GateOption> option;
  std::string side;
  void OnTriggerEnter(Collider* other) override {
    GateOption* o = option.get();
    // appliedTo is the crowd's size that gets logged as `before`; while it is below 0 there is no
    // use of the gate to report.
    if (!recorder || !o || o->appliedTo < 0 || !other || !other->CompareTag("Character")) return;
    Gate* g = o->gate.get();
    // Further contacts with a pair already used or skipped are dropped here, so a gate is logged
    // at most once.
    if (!g || recorder->GateRecorded(g)) return;
    recorder->OnGateUsed(g, side, static_cast<int>(o->op), o->value, o->appliedTo);
  }
};

// Beside a skip panel: passes on every contact of a member and leaves it to OnSkipGate to drop the
// repeats.
class SkipGateListener : public Component {
 public:
  RunRecorder* recorder = nullptr;
  Ref<GateAction> skip;
  void OnTriggerEnter(Collider* other) override {
    GateAction* a = skip.get();
    if (recorder && a && other && other->CompareTag("Character"))
      recorder->OnSkipGate(gameObject()->name, a->gate.get());
  }
};

// Beside a killer or an enemy weapon: names it for a member it killed.
class KillerListener : public Component {
 public:
  RunRecorder* recorder = nullptr;
  DeathCause cause = DeathCause::hazard;
  std::string name;
  void OnTriggerEnter(Collider* other) override {
    Character* c = CharacterOf(other);
    // Depends on order: the member must already be marked dead when this runs, or the contact is
    // ignored.
    if (recorder && c && c->_isDead) recorder->NoteKiller(c, cause, name);
  }
};

// Beside an enemy: names it for the member its charge took.
class EnemyListener : public Component {
 public:
  RunRecorder* recorder = nullptr;
  Ref<Character> enemy;
  void OnCollisionEnter(const Collision& collision) override {
    Character* e = enemy.get();
    Character* member = collision.collider ? CharacterOf(collision.collider) : nullptr;
    if (recorder && e && member && member->_isDead)
      recorder->NoteKiller(member, DeathCause::enemy, e->gameObject()->name);
  }
};

// The name of a hazard: its own object's, or the parent's for the moving
// head of a hammer or the block of a mover.
std::string HazardName(GameObject* go) {
  Transform* parent = go->transform()->parent();
  // A "Head" under "Hammer 3" is reported as "Hammer 3". If the parent is a killer itself, the
  // child keeps its own name.
  if (parent && parent->gameObject()->GetComponent<KillableObjInterface>() == nullptr &&
      (go->name == "Head" || go->name == "Block"))
    return parent->gameObject()->name;
  return go->name;
}

}  // namespace

RunRecorder::RunRecorder(World& world, RunEventLog& log) : world_(world), log_(log) {
  auto sys = std::make_unique<System>();
  system_ = sys.get();
  system_->recorder = this;
  world_.AddSystem(std::move(sys));
  // The win and the loss are raised from inside the contact or death that
  // caused them; the deaths of that step are reported first, at the next poll.
  TangloLevelMap::OnWinGame.Add(this, [this] {
    // The first result stands: a win after a loss is ignored, and so is one raised before Attach.
    if (won_ || lost_ || !attached_) return;
    won_ = true;
    winPending_ = true;
    PlayerController* crowd = PlayerController::Instance.get();
    // Size and rows are copied now, since the crowd may have changed by the time Poll writes them.
    membersAtWin_ = crowd ? static_cast<int>(crowd->listCharacters.size()) : 0;
    towerRows_ = crowd ? crowd->lists : std::vector<int>();
  });
  TangloLevelMap::OnLoseGame.Add(this, [this] {
    if (won_ || lost_ || !attached_) return;
    lost_ = true;
    losePending_ = true;
  });
  PlayerCharacter::OnMemberDead.Add(this, [this](PlayerCharacter& m) { OnMemberDead(m); });
}

RunRecorder::~RunRecorder() {
  // These events are static, so a handler left in them would call into a destroyed recorder.
  TangloLevelMap::OnWinGame.Remove(this);
  TangloLevelMap::OnLoseGame.Remove(this);
  PlayerCharacter::OnMemberDead.Remove(this);
  // The world still owns the system, so its pointer back is cut here. The world must outlive the
  // recorder, because this line writes into an object the world owns.
  if (system_) system_->recorder = nullptr;
}

double RunRecorder::Now() const {
  return world_.time() - start_;
}

// Call it once, at the moment that is to be t = 0, with a play copy that is not null. A second
// call would add every listener and list entry again.
void RunRecorder::Attach(GameObject* playCopy) {
  start_ = world_.time();
  attached_ = true;
  std::vector<GameObject*> stack{playCopy};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    // Pushed from last to first, so that children come off the stack in scene order.
    for (int i = go->transform()->childCount(); i-- > 0;)
      stack.push_back(go->transform()->GetChild(i)->gameObject());
    if (auto* option = go->GetComponent<GateOption>()) {
      auto* l = go->AddComponent<GateListener>();
      l->recorder = this;
      l->option.Reset(option);
      Gate* g = option->gate.get();
      // An option without a gate, or one its gate holds on neither side, goes by its object's
      // name.
      l->side =
          g && g->opl.get() == option ? "left" : (g && g->opr.get() == option ? "right" : go->name);
    }
    if (auto* a = go->GetComponent<GateAction>()) {
      auto* l = go->AddComponent<SkipGateListener>();
      l->recorder = this;
      l->skip.Reset(a);
    }
    if (go->GetComponent<KillableObjInterface>()) {
      auto* l = go->AddComponent<KillerListener>();
      l->recorder = this;
      l->name = HazardName(go);
    }
    if (go->GetComponent<EnemyWeapon>()) {
      auto* l = go->AddComponent<KillerListener>();
      l->recorder = this;
      l->cause = DeathCause::weapon;
      l->name =
          go->transform()->parent() ? go->transform()->parent()->gameObject()->name : go->name;
    }
    if (auto* e = go->GetComponent<EnemyCharacter>()) {
      auto* l = go->AddComponent<EnemyListener>();
      l->recorder = this;
      l->enemy.Reset(e);
    }
    // Enemies and bosses share one list for the death check, though only an EnemyCharacter gets
    // the collision listener above.
    Character* enemy = go->GetComponent<EnemyCharacter>();
    if (!enemy) enemy = go->GetComponent<BossCharacter>();
    if (enemy) {
      Transform* parent = go->transform()->parent();
      enemies_.push_back(
          {Ref<Character>(enemy), go->name, parent ? parent->gameObject()->name : "", false});
    }
    if (auto* g = go->GetComponent<EnemyPoint>())
      groups_.push_back({Ref<EnemyPoint>(g), go->name, false, g->isBoss});
    if (auto* c = go->GetComponent<CoinObj>()) coins_.push_back({Ref<CoinObj>(c), go->name, false});
  }
}

int RunRecorder::CrowdCount() const {
  PlayerController* crowd = PlayerController::Instance.get();
  return crowd ? static_cast<int>(crowd->listCharacters.size()) : 0;
}

void RunRecorder::OnMemberDead(PlayerCharacter& member) {
  if (!attached_) return;
  // Stored with an empty `by`, because the listener that can name the killer may run after this.
  // Crowd size and time are those of the death, not of the later poll.
  memberDeaths_.push_back({&member, member.deathCause, "", CrowdCount(), Now()});
}

// Names only a death that still waits for the next poll, has the same cause and has no name yet. A
// member killed by a weapon thus keeps its entry when its body also touches a hazard.
void RunRecorder::NoteKiller(Character* c, DeathCause cause, const std::string& by) {
  for (MemberDeath& d : memberDeaths_)
    if (d.member == c && d.cause == cause && d.by.empty()) d.by = by;
}

bool RunRecorder::GateRecorded(const Gate* gate) const {
  return std::find(usedGates_.begin(), usedGates_.end(), gate) != usedGates_.end();
}

void RunRecorder::OnGateUsed(Gate* gate, const std::string& side, int op, int value, int before) {
  usedGates_.push_back(gate);
  const int after = CrowdCount();
  // Gate deaths still waiting without a name are put down to this gate, so this has to run before
  // the poll that writes them.
  for (MemberDeath& d : memberDeaths_)
    if (d.cause == DeathCause::gate && d.by.empty()) d.by = gate->gameObject()->name;
  const char* opName = "add";
  switch (static_cast<GateOperation>(op)) {
    case GateOperation::add:
      opName = "add";
      break;
    case GateOperation::minus:
      opName = "minus";
      break;
    case GateOperation::multi:
      opName = "multi";
      break;
    case GateOperation::devide:
      opName = "devide";
      break;
  }
  log_.Add(Now(), "gate",
           {{"gate", gate->gameObject()->name},
            {"side", side},
            {"op", opName},
            {"value", value},
            {"before", before},
            {"after", after}});
}

void RunRecorder::OnSkipGate(const std::string& name, const Gate* spent) {
  // the pair it spends is not passed any more
  if (spent && !GateRecorded(spent)) usedGates_.push_back(spent);
  // Each member that touches the panel leads here; only the first contact is logged, with panels
  // told apart by object name.
  if (std::find(skipsSeen_.begin(), skipsSeen_.end(), name) != skipsSeen_.end()) return;
  skipsSeen_.push_back(name);
  log_.Add(Now(), "skip_gate", {{"gate", name}, {"members", CrowdCount()}});
}

void RunRecorder::ReportDeaths() {
  for (TrackedEnemy& e : enemies_) {
    if (e.dead) continue;
    // A reference that has become null also counts as a death, with cause unknown, since the
    // object can be gone before a poll sees its flag.
    const Character* c = e.character.get();
    if (c && !c->_isDead) continue;
    e.dead = true;
    const DeathCause cause = c ? c->deathCause : DeathCause::unknown;
    log_.Add(Now(), "enemy_death",
             {{"enemy", e.name}, {"group", e.group}, {"cause", DeathCauseName(cause)}});
  }
  // Written with the stored time d.t, which can be earlier than Now().
  for (const MemberDeath& d : memberDeaths_)
    log_.Add(d.t, "member_death",
             {{"cause", DeathCauseName(d.cause)}, {"by", d.by}, {"members", d.members}});
  // From here on NoteKiller can no longer reach these deaths.
  memberDeaths_.clear();
}

// Can run more than once a frame, so each piece of news has a flag that lets it out once. The
// order of the blocks is the order in the log: fight start, deaths, fight end, coins, then the
// result.
void RunRecorder::Poll() {
  if (!attached_) return;
  PlayerController* crowd = PlayerController::Instance.get();
  for (auto& g : groups_) {
    EnemyPoint* p = g.group.get();
    if (!p || g.engaged || !p->isAttack) continue;
    g.engaged = true;
    // Kept for the fight_end line, which is written when the crowd stops attacking and does not
    // look at the group again.
    fightGroup_ = g.name;
    log_.Add(Now(), "fight_start",
             {{"group", g.name},
              {"enemies", static_cast<int>(p->listEnemy.size())},
              {"boss", g.boss},
              {"members", CrowdCount()}});
  }
  ReportDeaths();
  const bool fighting = crowd && crowd->_isAttacking;
  // Only the change from fighting to not fighting is logged, so fighting_ may be updated only
  // after this test.
  if (fighting_ && !fighting)
    log_.Add(Now(), "fight_end", {{"group", fightGroup_}, {"members", CrowdCount()}});
  fighting_ = fighting;
  for (auto& c : coins_) {
    CoinObj* coin = c.coin.get();
    if (c.taken || !coin || !coin->isActived) continue;
    c.taken = true;
    log_.Add(Now(), "coin", {{"coin", c.name}});
  }
  // Comes after the deaths and coins, so those found in the same poll stand before the win.
  if (winPending_) {
    winPending_ = false;
    log_.Add(Now(), "win", {{"members", membersAtWin_}});
    log_.Add(Now(), "tower_rows", {{"rows", towerRows_}});
  }
  if (losePending_) {
    losePending_ = false;
    log_.Add(Now(), "lose");
  }
}

}  // namespace tov::sim
