#include "game/sim/level_checker.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/scene/json_document.h"
#include "engine/scene/scene_loader.h"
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
#include "game/sim/level_range.h"

namespace fs = std::filesystem;

namespace tov::sim {
namespace {

std::string PathOf(const GameObject* go) {
  std::string p;
  for (const Transform* t = go->transform(); t; t = t->parent())
    p = "/" + t->gameObject()->name + p;
  return p;
}

bool IsUnder(const GameObject* go, const GameObject* ancestor) {
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (t->gameObject() == ancestor) return true;
  return false;
}

void Walk(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  for (int i = 0; i < go->transform()->childCount(); ++i)
    Walk(go->transform()->GetChild(i)->gameObject(), out);
}

// Checks of one loaded level tree.
class TreeCheck {
 public:
  TreeCheck(const std::string& file, LevelCheckReport& report) : file_(file), report_(report) {}

  void Error(const GameObject* go, const std::string& field, const std::string& what) {
    std::string line = file_ + ": " + (go ? PathOf(go) : std::string("/"));
    if (!field.empty()) line += ": " + field;
    report_.errors.push_back(line + ": " + what);
  }

  void Run(GameObject* root) {
    // The layout the catalogue relies on.
    auto* map = root->GetComponent<TangloLevelMap>();
    if (!map) Error(root, "", "the top object must carry a TangloLevelMap");
    if (root->transform()->childCount() == 0) {
      Error(root, "children", "the first child must be the map's template; there is none");
      return;
    }
    GameObject* templ = root->transform()->GetChild(0)->gameObject();
    if (templ->activeSelf())
      Error(templ, "active", "the template must be stored inactive (\"active\": false)");
    if (templ->transform()->childCount() < 2) {
      Error(templ, "children", "the template needs two children: \"Dynamic\" and the static part");
      if (templ->transform()->childCount() == 0) return;
    }
    GameObject* dynamic = templ->transform()->GetChild(0)->gameObject();
    if (dynamic->name != "Dynamic")
      Error(dynamic, "name",
            "the template's first child must be named \"Dynamic\", not \"" + dynamic->name + "\"");
    if (map) {
      const auto* mapInfo = TypeRegistry::Get().Find("TangloLevelMap");
      if (mapInfo && mapInfo->FindField("finishStr")) {
        const FieldInfo* f = mapInfo->FindField("finishStr");
        const nlohmann::json v = f->write(*map);
        if (!v.is_string() || v.get<std::string>().empty())
          Error(root, "TangloLevelMap.finishStr", "the win text must not be empty");
      }
    }

    std::vector<GameObject*> all;
    Walk(templ, all);
    CheckCrowd(all, dynamic);
    CheckGates(all);
    CheckGroups(all);
    CheckHazards(all);
    CheckCallbacks(all);
    CheckFinish(all);
  }

 private:
  void CheckCrowd(const std::vector<GameObject*>& all, GameObject* dynamic) {
    std::vector<PlayerController*> crowds;
    for (GameObject* go : all)
      for (auto* c : go->GetComponents<PlayerController>()) crowds.push_back(c);
    if (crowds.size() != 1) {
      Error(dynamic, "PlayerController",
            crowds.empty()
                ? "the level has no crowd"
                : "the level has " + std::to_string(crowds.size()) + " crowds; one is played");
      if (crowds.empty()) return;
    }
    PlayerController* crowd = crowds.front();
    GameObject* go = crowd->gameObject();
    if (!IsUnder(go, dynamic))
      Error(go, "PlayerController", "the crowd must be in the \"Dynamic\" part");
    if (!crowd->rb) Error(go, "PlayerController.rb", "the crowd body is not set");
    if (!crowd->listTrans)
      Error(go, "PlayerController.listTrans", "the member container is not set");
    if (!crowd->finishCollider)
      Error(go, "PlayerController.finishCollider", "the finish area is not set");
    if (crowd->distancePerCharacter <= 0)
      Error(go, "PlayerController.distancePerCharacter",
            "must be above 0, got " + std::to_string(crowd->distancePerCharacter));
    if (crowd->listCharacters.empty())
      Error(go, "PlayerController.listCharacters", "the crowd needs at least one member");
    for (size_t i = 0; i < crowd->listCharacters.size(); ++i) {
      PlayerCharacter* m = crowd->listCharacters[i].get();
      const std::string field = "PlayerController.listCharacters[" + std::to_string(i) + "]";
      if (!m) {
        Error(go, field, "empty entry");
        continue;
      }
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
        if (g->opl && g->opl->gate.get() != g)
          Error(go, "Gate.opl",
                "option " + PathOf(g->opl->gameObject()) + " belongs to another gate");
        if (g->opr && g->opr->gate.get() != g)
          Error(go, "Gate.opr",
                "option " + PathOf(g->opr->gameObject()) + " belongs to another gate");
        std::set<const Gate*> seen{g};
        for (Gate* n = g->nextGate.get(); n; n = n->nextGate.get())
          if (!seen.insert(n).second) {
            Error(go, "Gate.nextGate", "the chain of gates runs in a circle");
            break;
          }
      }
      if (GateOption* o = go->GetComponent<GateOption>()) {
        if (!o->gate) Error(go, "GateOption.gate", "the option's gate is not set");
        if (o->value < 0)
          Error(go, "GateOption.value", "must be 0 or more, got " + std::to_string(o->value));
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

  void CheckGroups(const std::vector<GameObject*>& all) {
    int ends = 0;
    GameObject* first = all.empty() ? nullptr : all.front();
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
        hasBoss = hasBoss || dynamic_cast<BossCharacter*>(c) != nullptr;
        if (c->transform()->parent() != go->transform())
          Error(go, field,
                "enemy " + PathOf(c->gameObject()) + " must be a direct child of its group");
      }
      if (p->isBoss && !hasBoss)
        Error(go, "EnemyPoint.isBoss", "a boss group must list a BossCharacter");
    }
    if (ends == 0)
      Error(first, "EnemyPoint.isEnd",
            "no group is marked as the level's last: the level cannot be won");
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
        if (m->speed <= 0)
          Error(go, "MovingObject.speed", "must be above 0, got " + std::to_string(m->speed));
        if (m->timeDelay < 0) Error(go, "MovingObject.timeDelay", "must be 0 or more");
        if (m->currentWayPoint < 0 || m->currentWayPoint > 1)
          Error(go, "MovingObject.currentWayPoint",
                "must be 0 or 1, got " + std::to_string(m->currentWayPoint));
      }
      if (auto* h = go->GetComponent<AutoHammer>()) {
        if (!h->anim) Error(go, "AutoHammer.anim", "the hammer's animator is not set");
        if (h->timeDelay <= 0) Error(go, "AutoHammer.timeDelay", "must be above 0");
        if (h->timeStart < 0) Error(go, "AutoHammer.timeStart", "must be 0 or more");
      }
      if (auto* p = go->GetComponent<PillarThorn>()) {
        if (!p->trans) Error(go, "PillarThorn.trans", "the rotating transform is not set");
        if (!HasTrigger(go))
          Error(go, "PillarThorn", "a pillar needs a trigger collider on its object");
      }
      if (auto* c = go->GetComponent<CoinObj>()) {
        if (!c->meshObj) Error(go, "CoinObj.meshObj", "the coin's mesh object is not set");
        if (!HasTrigger(go)) Error(go, "CoinObj", "a coin needs a trigger collider on its object");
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
      for (auto& c : target->components()) {
        if (!c) continue;
        if (!a.component.empty() && c->TypeName() != a.component) continue;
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
        if (t->delay < 0) Error(go, "ActionTriggerObj.delay", "must be 0 or more");
      }
    }
  }

  void CheckFinish(const std::vector<GameObject*>& all) {
    int stairs = 0;
    for (GameObject* go : all) {
      auto* s = go->GetComponent<StairController>();
      if (!s) continue;
      ++stairs;
      Transform* t = s->trans.get();
      if (!t) {
        Error(go, "StairController.trans", "the staircase is not set");
        continue;
      }
      if (TypeRegistry::Get().Find("StairObj")) {
        std::vector<GameObject*> steps;
        Walk(t->gameObject(), steps);
        int n = 0;
        for (GameObject* st : steps)
          for (auto& c : st->components()) n += c && c->TypeName() == "StairObj" ? 1 : 0;
        if (n == 0) Error(go, "StairController.trans", "the staircase has no steps (StairObj)");
      }
    }
    if (stairs != 1 && !all.empty())
      Error(all.front(), "StairController",
            stairs == 0 ? "the level has no finish staircase"
                        : "the level has " + std::to_string(stairs) + " staircases");
  }

  static bool HasTrigger(GameObject* go) {
    for (Collider* c : go->GetComponents<Collider>())
      if (c->isTrigger) return true;
    return false;
  }

  std::string file_;
  LevelCheckReport& report_;
};

// "Level 12.json" -> 12, or 0.
int LevelNumberOf(const std::string& fileName) {
  const std::string prefix = "Level ", suffix = ".json";
  if (fileName.size() <= prefix.size() + suffix.size() || fileName.rfind(prefix, 0) != 0 ||
      fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  const std::string digits =
      fileName.substr(prefix.size(), fileName.size() - prefix.size() - suffix.size());
  int n = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || p != digits.data() + digits.size() || digits[0] == '0') return 0;
  return n;
}

}  // namespace

void LevelChecker::CheckFile(const fs::path& file, const std::string& name,
                             LevelCheckReport& report) {
  ++report.files;
  std::ifstream f(file, std::ios::binary);
  if (!f) {
    report.errors.push_back(name + ": cannot read the file");
    return;
  }
  std::stringstream text;
  text << f.rdbuf();
  World world;
  SceneLoadOptions options;
  options.inactive = true;
  options.logErrors = false;
  SceneLoader::Result r = SceneLoader::LoadTreeText(text.str(), name, world, nullptr, options);
  if (!r.ok()) {
    for (auto& e : r.errors) report.errors.push_back(e);
    if (r.errors.empty()) report.errors.push_back(name + ": the level does not load");
    return;
  }
  TreeCheck(name, report).Run(r.root);
}

LevelCheckReport LevelChecker::CheckPath(const fs::path& dir, bool complete) {
  LevelCheckReport report;
  std::error_code ec;
  if (fs::is_regular_file(dir, ec)) {
    GameMode mode;
    const std::string family = dir.parent_path().filename().string();
    const std::string name = "levels/" + family + "/" + dir.filename().string();
    const int n = LevelNumberOf(dir.filename().string());
    if (!ParseGameMode(family, mode))
      report.errors.push_back(name + ": not in a family folder (Mode0 .. Mode3)");
    else if (n < 1 || n > FamilyLevelCount(mode))
      report.errors.push_back(name + ": not a level of " + family +
                              " (\"Level N.json\", N from 1 to " +
                              std::to_string(FamilyLevelCount(mode)) + ")");
    CheckFile(dir, name, report);
    return report;
  }
  if (!fs::is_directory(dir, ec)) {
    report.errors.push_back(dir.string() + ": no such folder or file");
    return report;
  }
  // The folders to look in: dir itself when it is a family folder, else its family folders.
  std::vector<fs::path> families;
  GameMode mode;
  if (ParseGameMode(dir.filename().string(), mode)) {
    families.push_back(dir);
  } else {
    for (auto& e : fs::directory_iterator(dir, ec)) {
      if (e.is_directory()) {
        if (ParseGameMode(e.path().filename().string(), mode))
          families.push_back(e.path());
        else
          report.errors.push_back(e.path().string() +
                                  ": not a level family folder (Mode0 .. Mode3)");
      } else if (e.path().extension() == ".json") {
        report.errors.push_back(e.path().string() +
                                ": level files belong in a family folder (Mode0 .. Mode3)");
      }
    }
    std::sort(families.begin(), families.end());
  }
  for (const fs::path& folder : families) {
    ParseGameMode(folder.filename().string(), mode);
    const int total = FamilyLevelCount(mode);
    std::map<int, fs::path> levels;
    for (auto& e : fs::directory_iterator(folder, ec)) {
      const std::string fileName = e.path().filename().string();
      const std::string name = "levels/" + folder.filename().string() + "/" + fileName;
      if (e.is_directory()) {
        report.errors.push_back(name + ": unexpected folder in a family folder");
        continue;
      }
      if (e.path().extension() != ".json") continue;
      const int n = LevelNumberOf(fileName);
      if (n < 1 || n > total) {
        report.errors.push_back(name + ": not a level of " + folder.filename().string() +
                                " (\"Level N.json\", N from 1 to " + std::to_string(total) + ")");
        continue;
      }
      levels[n] = e.path();
    }
    int expectUpTo = complete ? total : (levels.empty() ? 0 : levels.rbegin()->first);
    for (int n = 1; n <= expectUpTo; ++n)
      if (!levels.count(n))
        report.errors.push_back("levels/" + folder.filename().string() + "/Level " +
                                std::to_string(n) +
                                ".json: missing (the family's levels run from 1 to " +
                                std::to_string(complete ? total : expectUpTo) + " without gaps)");
    for (auto& [n, path] : levels)
      CheckFile(path, "levels/" + folder.filename().string() + "/" + path.filename().string(),
                report);
  }
  return report;
}

}  // namespace tov::sim
