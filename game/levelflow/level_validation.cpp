/*
 * Inspects a loaded level tree and lists what breaks the level rules, as errors and warnings with
 * the object's path and field. A Rules object is made for one check: the layout step finds the
 * template and its dynamic part, then the template is flattened into one list that the crowd,
 * gate, group, hazard, callback and staircase checks each scan. Those are skipped when the layout
 * gives no dynamic part; the pose check starts from the root either way. Problems are collected
 * rather than stopping at the first, so one run can report several.
 */
#include "game/levelflow/level_validation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <typeindex>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/levelflow/level_map.h"
#include "game/run/action_trigger_obj.h"
#include "game/run/auto_hammer.h"
#include "game/run/boss_character.h"
#include "game/run/coin_obj.h"
#include "game/run/enemy_character.h"
#include "game/run/enemy_point.h"
#include "game/run/gate.h"
#include "game/run/gate_action.h"
#include "game/run/gate_option.h"
#include "game/run/moving_object.h"
#include "game/run/pillar_thorn.h"
#include "game/run/player_controller.h"
#include "game/run/stair_controller.h"

namespace tov {

std::string LevelIssue::Line(const std::string& file) const {
  // With a field, an issue reads like "a.json: /Level 5/Map: children: ..."; without one the field
  // part is left out. An empty object path is written as "/".
  std::string line = file + ": " + (object.empty() ? std::string("/") : object);
  if (!field.empty()) line += ": " + field;
  return line + ": " + what;
}

namespace {

using Severity = LevelIssue::Severity;

bool IsUnder(const GameObject* go, const GameObject* ancestor) {
  // The search starts at the object itself, so an object counts as being under itself.
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

void Walk(GameObject* go, std::vector<GameObject*>& out) {
  // Parents come before their children, so the scans, and the issues they add, follow the order of
  // the hierarchy.
  out.push_back(go);
  for (int i = 0; i < go->transform()->childCount(); ++i)
    Walk(go->transform()->GetChild(i)->gameObject(), out);
}

bool HasTrigger(GameObject* go) {
  for (Collider* c : go->GetComponents<Collider>())
    if (c->isTrigger) return true;
  return false;
}

float Largest(const glm::vec3& v) {
  // The largest size on any one axis, not the length: (300, -400, 0) gives 400, not 500.
  return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

// 3.746 as "3.746", 1e+30 as "1e+30" (std::to_string writes "0.000000").
std::string Number(double v) {
  // %g writes at most six significant digits, so 32 characters are ample, and 12345678 comes out
  // as 1.23457e+07.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// One check of one level. CheckLayout has to run first because it sets templ_ and dynamic_, which
// the later checks use without testing them. Run moves the issues out, so an object is meant for a
// single run.
class Rules {
 public:
  explicit Rules(GameObject& root) : root_(&root) {}

  std::vector<LevelIssue> Run() {
    if (CheckLayout()) {
      std::vector<GameObject*> all;
      Walk(templ_, all);
      CheckCrowd(all);
      CheckGates(all);
      CheckGroups(all);
      CheckHazards(all);
      CheckCallbacks(all);
      CheckFinish(all);
    }
    CheckPoses();
    return std::move(issues_);
  }

 private:
  // The path as the file writes it: from the file's top object, whatever
  // the tree hangs under once loaded.
  std::string PathOf(const GameObject* go) const {
    // Built from the object upward, each name put in front. The loop stops after adding the top
    // object, so a level hung under the manager still gives "/Level 5/Map" without the manager's
    // name.
    std::string p;
    for (const Transform* t = go->transform(); t; t = t->parent()) {
      p = "/" + t->gameObject()->name + p;
      if (t->gameObject() == root_) break;
    }
    return p;
  }

  void Add(Severity severity, const GameObject* go, std::string field, std::string what,
           bool wholeLevel = false) {
    // Only findings about a whole missing part set wholeLevel; LevelManager may let those through
    // as log lines.
    issues_.push_back(
        {severity, wholeLevel, go ? PathOf(go) : std::string(), std::move(field), std::move(what)});
  }
  void Error(const GameObject* go, std::string field, std::string what) {
    Add(Severity::Error, go, std::move(field), std::move(what));
  }
  void Warning(const GameObject* go, std::string field, std::string what) {
    Add(Severity::Warning, go, std::move(field), std::move(what));
  }

  // The layout the catalogue relies on; false when there is no template to look into.
  bool CheckLayout() {
    auto* map = root_->GetComponent<TangloLevelMap>();
    if (!map) Error(root_, "", "the top object must carry a TangloLevelMap");
    if (map && map->finishStr.empty())
      Warning(root_, "TangloLevelMap.finishStr", "the win text must not be empty");
    if (root_->transform()->childCount() == 0) {
      Error(root_, "children", "the first child must be the map's template; there is none");
      return false;
    }
    templ_ = root_->transform()->GetChild(0)->gameObject();
    if (templ_->activeSelf())
      Error(templ_, "active", "the template must be stored inactive (\"active\": false)");
    const int parts = templ_->transform()->childCount();
    if (parts == 0)
      Error(templ_, "children",
            "the template must have \"Dynamic\" as its first child; it has none");
    // A missing static part is an error but does not end the checks: with one child there is still
    // a dynamic part to look into.
    if (parts < 2)
      Error(templ_, "children", "the template needs a second child holding the static part");
    if (parts == 0) return false;
    // The first child is taken as the dynamic part even under a wrong name, so the rest is still
    // checked and reported in the same run.
    dynamic_ = templ_->transform()->GetChild(0)->gameObject();
    if (dynamic_->name != "Dynamic")
      Error(
          dynamic_, "name",
          "the template must have \"Dynamic\" as its first child, not \"" + dynamic_->name + "\"");
    return true;
  }

  void CheckCrowd(const std::vector<GameObject*>& all) {
    std::vector<PlayerController*> crowds;
    for (GameObject* go : all)
      for (auto* c : go->GetComponents<PlayerController>()) crowds.push_back(c);
    if (crowds.empty()) {
      Add(Severity::Error, dynamic_, "PlayerController", "the level has no crowd", true);
      return;
    }
    if (crowds.size() > 1)
      Error(dynamic_, "PlayerController",
            "the level has " + std::to_string(crowds.size()) + " crowds; one is played");
    // With several crowds, the extra ones are only counted; the tests below look at the first in
    // hierarchy order.
    PlayerController* crowd = crowds.front();
    GameObject* go = crowd->gameObject();
    if (!IsUnder(go, dynamic_))
      Error(go, "PlayerController", "the crowd must be in the \"Dynamic\" part");
    if (!crowd->rb) Error(go, "PlayerController.rb", "the crowd body is not set");
    if (!crowd->listTrans)
      Error(go, "PlayerController.listTrans", "the member container is not set");
    if (!crowd->finishCollider)
      Error(go, "PlayerController.finishCollider", "the finish area is not set");
    // Written as a negated comparison so that NaN, which is not above 0 either, is refused too.
    if (!(crowd->distancePerCharacter > 0))
      Error(go, "PlayerController.distancePerCharacter",
            "must be above 0, got " + Number(crowd->distancePerCharacter));
    if (crowd->listCharacters.empty())
      Error(go, "PlayerController.listCharacters", "the crowd needs at least one member");
    for (size_t i = 0; i < crowd->listCharacters.size(); ++i) {
      PlayerCharacter* m = crowd->listCharacters[i].get();
      const std::string field = "PlayerController.listCharacters[" + std::to_string(i) + "]";
      if (!m) {
        Error(go, field, "empty entry");
        continue;
      }
      // Skipped when the container is unset, as that was reported above and would otherwise repeat
      // for each member.
      if (crowd->listTrans && m->transform()->parent() != crowd->listTrans.get())
        Error(go, field,
              "member " + PathOf(m->gameObject()) + " is not a child of the member container");
      if (!m->gameObject()->CompareTag("Character"))
        Error(m->gameObject(), "tag", "a crowd member must be tagged \"Character\"");
    }
  }

  void CheckGates(const std::vector<GameObject*>& all) {
    for (GameObject* go : all) {
      if (Gate* g = go->GetComponent<Gate>()) {
        if (!g->opl) Error(go, "Gate.opl", "the left option is not set");
        if (!g->opr) Error(go, "Gate.opr", "the right option is not set");
        // Gate and option have to point at each other. An option whose own gate is unset fails
        // here as well as in the GateOption test below.
        if (g->opl && g->opl->gate.get() != g)
          Error(go, "Gate.opl",
                "option " + PathOf(g->opl->gameObject()) + " belongs to another gate");
        if (g->opr && g->opr->gate.get() != g)
          Error(go, "Gate.opr",
                "option " + PathOf(g->opr->gameObject()) + " belongs to another gate");
        if (LeadsIntoACircle(g))
          Error(go, "Gate.nextGate", "the chain of gates runs in a circle");
      }
      if (GateOption* o = go->GetComponent<GateOption>()) {
        if (!o->gate) Error(go, "GateOption.gate", "the option's gate is not set");
        if (o->value < 0)
          Error(go, "GateOption.value", "must be 0 or more, got " + std::to_string(o->value));
        // 0 is accepted for the other operations; values from 1 to 1000 pass for all of them.
        if (o->op == GateOperation::devide && o->value == 0)
          Error(go, "GateOption.value",
                "a division by 0 empties the crowd; use a value of 1 or more");
        if (o->value > 1000)
          Error(go, "GateOption.value", "must be at most 1000, got " + std::to_string(o->value));
        if (!HasTrigger(go))
          Error(go, "GateOption", "an option needs a trigger collider on its object");
      }
    }
  }

  // Whether following nextGate from g ever comes back to a gate already
  // passed. Each gate's answer is kept, so a level's chains are walked once
  // in all, however long they are.
  bool LeadsIntoACircle(const Gate* g) {
    // For A to B to C and back to B, the walk is A, B, C; meeting B again marks the three as
    // circular, A included although it lies outside the loop. A chain that simply runs out gives
    // false.
    std::vector<const Gate*> walk;
    std::set<const Gate*> onWalk;
    bool circle = false;
    for (const Gate* n = g; n; n = n->nextGate.get()) {
      // Once a gate's answer is known, the gates before it share it: with A known as circular, D
      // leading to A is circular without walking further.
      if (auto known = circles_.find(n); known != circles_.end()) {
        circle = known->second;
        break;
      }
      if (!onWalk.insert(n).second) {
        circle = true;
        break;
      }
      walk.push_back(n);
    }
    // The whole walk gets one answer because each gate on it leads to the same end.
    for (const Gate* n : walk) circles_[n] = circle;
    return circle;
  }

  void CheckGroups(const std::vector<GameObject*>& all) {
    int ends = 0;
    for (GameObject* go : all) {
      if (auto* e = go->GetComponent<EnemyCharacter>()) {
        if (e->hp < 1)
          Error(go, "EnemyCharacter.hp", "must be 1 or more, got " + std::to_string(e->hp));
        if (!go->CompareTag("Enemy")) Error(go, "tag", "an enemy must be tagged \"Enemy\"");
      }
      if (auto* b = go->GetComponent<BossCharacter>()) {
        if (b->hp < 1)  // its health bar shows hp / the starting hp
          Error(go, "BossCharacter.hp", "must be 1 or more, got " + std::to_string(b->hp));
        if (!go->CompareTag("Enemy")) Error(go, "tag", "the boss must be tagged \"Enemy\"");
      }
      EnemyPoint* p = go->GetComponent<EnemyPoint>();
      if (!p) continue;
      // Several groups may be marked as the last; only having none is reported.
      ends += p->isEnd ? 1 : 0;
      if (!HasTrigger(go))
        Error(go, "EnemyPoint", "a group needs a trigger collider on its object");
      if (p->listEnemy.empty())
        Error(go, "EnemyPoint.listEnemy", "a group without enemies can never be cleared");
      bool hasBoss = false;
      for (size_t i = 0; i < p->listEnemy.size(); ++i) {
        Character* c = p->listEnemy[i].get();
        const std::string field = "EnemyPoint.listEnemy[" + std::to_string(i) + "]";
        if (!c) {
          Error(go, field, "empty entry");
          continue;
        }
        // One boss in the list is enough; empty entries were passed over above and do not count.
        hasBoss = hasBoss || dynamic_cast<BossCharacter*>(c) != nullptr;
        // Only direct children pass: an enemy nested one level deeper, say under a holder, is an
        // error.
        if (c->transform()->parent() != go->transform())
          Error(go, field,
                "enemy " + PathOf(c->gameObject()) + " must be a direct child of its group");
      }
      if (p->isBoss && !hasBoss)
        Error(go, "EnemyPoint.isBoss", "a boss group must list a BossCharacter");
    }
    if (ends == 0)
      Add(Severity::Error, templ_, "EnemyPoint.isEnd",
          "no group is marked as the level's last: the level cannot be won", true);
  }

  void CheckHazards(const std::vector<GameObject*>& all) {
    for (GameObject* go : all) {
      if (auto* m = go->GetComponent<MovingObject>()) {
        if (!m->objTrans) Error(go, "MovingObject.objTrans", "the moving transform is not set");
        if (m->wayPointList.size() < 2)
          Error(go, "MovingObject.wayPointList",
                "needs two waypoints to shuttle between, got " +
                    std::to_string(m->wayPointList.size()));
        for (size_t i = 0; i < m->wayPointList.size(); ++i)
          if (!m->wayPointList[i])
            Error(go, "MovingObject.wayPointList[" + std::to_string(i) + "]", "empty entry");
        if (!(m->speed > 0))
          Error(go, "MovingObject.speed", "must be above 0, got " + Number(m->speed));
        if (m->timeDelay < 0)
          Warning(go, "MovingObject.timeDelay",
                  "must be 0 or more, got " + Number(m->timeDelay) + " (played as no pause)");
        // Only the first two waypoints can be a starting index, however long the list: with three
        // waypoints an index of 2 is still an error.
        if (m->currentWayPoint < 0 || m->currentWayPoint > 1)
          Error(go, "MovingObject.currentWayPoint",
                "must be 0 or 1, got " + std::to_string(m->currentWayPoint));
      }
      if (auto* h = go->GetComponent<AutoHammer>()) {
        if (!h->anim) Error(go, "AutoHammer.anim", "the hammer's animator is not set");
        if (!(h->timeDelay > 0))
          Error(go, "AutoHammer.timeDelay", "must be above 0, got " + Number(h->timeDelay));
        if (h->timeStart < 0)
          Warning(go, "AutoHammer.timeStart",
                  "must be 0 or more, got " + Number(h->timeStart) + " (played as 0)");
      }
      if (auto* p = go->GetComponent<PillarThorn>()) {
        // Pillar and coin problems are warnings, so they do not refuse the level by themselves.
        if (!p->trans) Warning(go, "PillarThorn.trans", "the rotating transform is not set");
        if (!HasTrigger(go))
          Warning(go, "PillarThorn", "a pillar needs a trigger collider on its object");
      }
      if (auto* c = go->GetComponent<CoinObj>()) {
        if (!c->meshObj) Warning(go, "CoinObj.meshObj", "the coin's mesh object is not set");
        if (!HasTrigger(go))
          Warning(go, "CoinObj", "a coin needs a trigger collider on its object");
      }
    }
  }

  void CheckAction(GameObject* go, const std::string& field,
                   const std::vector<LevelAction>& actions) {
    for (size_t i = 0; i < actions.size(); ++i) {
      const LevelAction& a = actions[i];
      const std::string f = field + "[" + std::to_string(i) + "]";
      GameObject* target = a.target.get();
      if (!target) {
        Error(go, f, "the callback's target is not set");
        continue;
      }
      bool found = false;
      // An empty component name lets any component of the target supply the method; a given name
      // has to match exactly. One match is enough.
      for (auto& c : target->components()) {
        if (!c) continue;
        if (!a.component.empty() && c->TypeName() != a.component) continue;
        // typeid on the dereferenced pointer gives the component's runtime type, so the search
        // uses that type's registration. A method that is not registered there is not found, even
        // if the class has it.
        const ComponentTypeInfo* info = TypeRegistry::Get().Find(std::type_index(typeid(*c)));
        if (info && info->FindMethod(a.method)) found = true;
      }
      if (!found)
        Error(go, f,
              PathOf(target) + " has no " +
                  (a.component.empty() ? std::string("component") : a.component) +
                  " with an operation '" + a.method + "'");
    }
  }

  void CheckCallbacks(const std::vector<GameObject*>& all) {
    for (GameObject* go : all) {
      if (auto* a = go->GetComponent<GateAction>()) CheckAction(go, "GateAction.action", a->action);
      if (auto* t = go->GetComponent<ActionTriggerObj>()) {
        CheckAction(go, "ActionTriggerObj.preAction", t->preAction);
        CheckAction(go, "ActionTriggerObj.action", t->action);
        if (t->delay < 0)
          Warning(go, "ActionTriggerObj.delay",
                  "must be 0 or more, got " + Number(t->delay) + " (played as no delay)");
      }
    }
  }

  void CheckFinish(const std::vector<GameObject*>& all) {
    int stairs = 0;
    for (GameObject* go : all) {
      auto* s = go->GetComponent<StairController>();
      if (!s) continue;
      // Counted before its reference is tested, so a staircase with an unset transform is not
      // reported as missing as well.
      ++stairs;
      Transform* t = s->trans.get();
      if (!t) {
        Error(go, "StairController.trans", "the staircase is not set");
        continue;
      }
      std::vector<GameObject*> steps;
      Walk(t->gameObject(), steps);
      int n = 0;
      // Steps are matched by exact type name, on the staircase object itself or at any depth below
      // it. Null component slots are passed over.
      for (GameObject* st : steps)
        for (auto& c : st->components()) n += c && c->TypeName() == "StairObj" ? 1 : 0;
      if (n == 0) Error(go, "StairController.trans", "the staircase has no steps (StairObj)");
    }
    if (stairs == 0)
      Add(Severity::Error, templ_, "StairController", "the level has no finish staircase", true);
    else if (stairs > 1)
      Error(templ_, "StairController", "the level has " + std::to_string(stairs) + " staircases");
  }

  // Every object stands at a finite place within reach of the physics. The
  // loader refuses values that are not finite; a finite 3e38 still breaks
  // every sum the physics makes with it.
  void CheckPoses() { CheckPose(root_); }

  // Reports the topmost object out of reach; its descendants follow from it.
  void CheckPose(GameObject* go) {
    // Finiteness is tested first because NaN compares false with the limits below and could slip
    // past them.
    const glm::mat4& m = go->transform()->localToWorldMatrix();
    bool finite = true;
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) finite = finite && std::isfinite(m[c][r]);
    if (!finite) {
      Error(go, "transform", "the world pose is not finite");
      return;
    }
    const float far = Largest(go->transform()->position());
    if (far > LevelValidation::kMaxWorldCoordinate) {
      Error(go, "transform.position",
            "the object stands " + Number(far) + " units from the origin; at most " +
                Number(LevelValidation::kMaxWorldCoordinate));
      return;
    }
    // Largest takes absolute values, so a mirrored scale of -5 counts as 5.
    const float big = Largest(go->transform()->lossyScale());
    if (big > LevelValidation::kMaxWorldScale) {
      Error(go, "transform.scale",
            "the object's world scale is " + Number(big) + "; at most " +
                Number(LevelValidation::kMaxWorldScale));
      return;
    }
    for (int i = 0; i < go->transform()->childCount(); ++i)
      CheckPose(go->transform()->GetChild(i)->gameObject());
  }

  GameObject* root_;
  // This and dynamic_ are set by CheckLayout and point into the loaded tree without owning it;
  // dynamic_ stays null when the template has no child.
  GameObject* templ_ = nullptr;
  GameObject* dynamic_ = nullptr;
  std::vector<LevelIssue> issues_;
  std::map<const Gate*, bool> circles_;  // LeadsIntoACircle's answers
};

}  // namespace

std::vector<LevelIssue> LevelValidation::Check(GameObject& root) {
  // Fresh Rules for each call, so no gate answers or issues carry over between levels.
  return Rules(root).Run();
}

}  // namespace tov
