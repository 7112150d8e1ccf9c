/*
 * Turns a LevelPlan into the JSON scene of one level. BuildLevel creates the root and hangs an
 * inactive Template below it, with a Dynamic part for the crowd, gates, enemies, hazards, doors
 * and coins and a Static part for track, finish and props. Objects are mostly prefab instances
 * that get a position plus overrides for nested parts and component fields. They refer to one
 * another by name paths such as "../Gate 2", so the names given to objects and the paths built
 * elsewhere must change together.
 */
#include "tools/level_generator/level_builder.h"

#include <cstdio>
#include <string>

#include "tools/level_generator/geometry.h"
#include "tools/level_generator/prefabs.h"

namespace tov::levelgen {
namespace {

constexpr float kPanelOuterX = 4.4f;  // outer edge of a gate panel

// Plan indices start at 0 and names at 1: index 0 of "Gate" becomes "Gate 1". Paths to an object
// must come from the same base and index as its name.
std::string Numbered(const char* base, size_t index) {
  return std::string(base) + " " + std::to_string(index + 1);
}

// Wraps field values in the type and fields form that a component entry uses.
Json Fields(const std::string& type, Json fields) {
  return Json{{"type", type}, {"fields", std::move(fields)}};
}

// ---------------------------------------------------------------- dynamic part

Json CrowdObject(const LevelPlan& plan) {
  Json crowd = Instance("Crowd", "Crowd");
  SetPosition(crowd, 0, 0, 0);
  Json members = Json::array();
  Json extra = Json::array();
  for (int i = 0; i < plan.startMembers; ++i) {
    // The slot depends on the crowd size as well as the index, so the total is passed for each
    // member.
    const GridSlot slot = CrowdGridSlot(i, plan.startMembers);
    const std::string name = "Member " + std::to_string(i);
    members.push_back("Container/" + name);
    // Member 0 is addressed as a part of the Crowd prefab and just gets moved; the others are new
    // CrowdMember instances.
    if (i == 0) {
      SetPosition(Override(crowd, "Container/" + name), slot.x, 0, slot.z);
    } else {
      Json m = Instance("CrowdMember", name);
      SetPosition(m, slot.x, 0, slot.z);
      extra.push_back(std::move(m));
    }
  }
  // The extra members go below Container, where the paths collected in members expect them. With a
  // single starting member there is nothing to add.
  if (!extra.empty()) Override(crowd, "Container")["children"] = std::move(extra);
  // The finish path is absolute and spells out the names given in BuildLevel and Static; renaming
  // any object along it breaks the reference.
  crowd["components"] = Json::array(
      {Fields("PlayerController",
              {{"listCharacters", members}, {"finishCollider", "/Level/Template/Static/Finish"}})});
  return crowd;
}

void PanelOverride(Json& gate, const char* side, const GateSide& option, float left, float right,
                   bool first) {
  // left and right are the panel's edges in the gate's own x, with left the smaller. The panel and
  // its frame are both centred between them.
  const float width = right - left;
  Json& o = Override(gate, side);
  SetPosition(o, (left + right) / 2.0f, 0, 0);
  o["components"] =
      Json::array({Fields("BoxCollider", {{"size", Vec(Round3(width), kGateHeight, kGateDepth)}}),
                   Fields("GateOption", {{"op", FieldCodec<GateOperation>::Write(option.op)},
                                         {"value", option.value}})});
  Json& frame = Override(gate, std::string("Frame") + side);
  SetPosition(frame, (left + right) / 2.0f, 0, 0);
  // The collider gets its real size, but the frame is stretched: it is 3.6 wide at scale 1, so a
  // panel 4.2 wide gets 4.2 / 3.6 = 1.167.
  SetScale(frame, width / 3.6f, 1, 1);
  // Gates not marked first have the labels of their panels switched off.
  if (!first) SetActive(Override(gate, std::string(side) + "/Label"), false);
}

Json GateObject(const LevelPlan& plan, size_t i) {
  const PlannedGate& g = plan.gates[i];
  Json gate = Instance("GatePair", Numbered("Gate", i));
  SetPosition(gate, 0, 0, g.z);
  Json fields{{"isFirst", g.first}};
  // A negative chainNext means that no gate follows, and the field is left out. Otherwise it is an
  // index into plan.gates, and the path goes through the common parent.
  if (g.chainNext >= 0)
    fields["nextGate"] = "../" + Numbered("Gate", static_cast<size_t>(g.chainNext));
  gate["components"] = Json::array({Fields("Gate", fields)});
  // The gap is split evenly around the divider. With the divider at 0 the panels span -4.4 to -0.2
  // and 0.2 to 4.4; at 1 they span -4.4 to 0.8 and 1.2 to 4.4, so one widens by what the other
  // loses.
  PanelOverride(gate, "Left", g.left, -kPanelOuterX, g.divider - kGateGap / 2, g.first);
  PanelOverride(gate, "Right", g.right, g.divider + kGateGap / 2, kPanelOuterX, g.first);
  return gate;
}

Json GroupObject(const LevelPlan& plan, size_t i) {
  const PlannedGroup& g = plan.groups[i];
  // Both kinds of group are numbered by their index in plan.groups, so a boss between two enemy
  // groups gives "Enemies 1", "BossGroup 2", "Enemies 3".
  if (g.boss) {
    Json group = Instance("BossGroup", Numbered("BossGroup", i));
    SetPosition(group, 0, 0, g.z);
    group["components"] = Json::array({Fields("EnemyPoint", {{"isEnd", g.isEnd}})});
    Override(group, "Boss")["components"] =
        Json::array({Fields("BossCharacter", {{"hp", g.bossHp}})});
    return group;
  }
  Json group = Instance("EnemyGroup", Numbered("Enemies", i));
  SetPosition(group, 0, 0, g.z);
  Json list = Json::array();
  Json children = Json::array();
  for (size_t k = 0; k < g.enemies.size(); ++k) {
    const PlannedEnemy& e = g.enemies[k];
    const std::string name = Numbered("Enemy", k);
    Json enemy = Instance(e.brute ? "EnemyBrute" : "Enemy", name);
    SetPosition(enemy, e.x, 0, e.z);
    enemy["components"] = Json::array({Fields("EnemyCharacter", {{"hp", e.hp}})});
    children.push_back(std::move(enemy));
    // listEnemy refers to the enemies by bare name, which works because they are added as direct
    // children of the group.
    list.push_back(name);
  }
  group["components"] =
      Json::array({Fields("EnemyPoint", {{"listEnemy", list}, {"isEnd", g.isEnd}})});
  group["children"] = std::move(children);
  return group;
}

Json HazardObject(const PlannedHazard& h, size_t i) {
  switch (h.kind) {
    case HazardKind::Pillar: {
      Json p = Instance("SpikedPillar", Numbered("Pillar", i));
      SetPosition(p, h.x, 0, h.z);
      p["components"] =
          Json::array({Fields("PillarThorn", {{"v3Speed", Vec(0, Round3(h.speed), 0)}})});
      return p;
    }
    case HazardKind::Hammer: {
      Json p = Instance("Hammer", Numbered("Hammer", i));
      SetPosition(p, h.x, 0, h.z);
      p["components"] = Json::array({Fields("AutoHammer", {{"timeStart", Round3(h.phase)}})});
      return p;
    }
    case HazardKind::Mover: {
      Json p = Instance("Mover", Numbered("Mover", i));
      SetPosition(p, h.x, 0, h.z);
      p["components"] = Json::array(
          {Fields("MovingObject", {{"speed", Round3(h.speed)}, {"timeDelay", Round3(h.phase)}})});
      // A and B mark the ends of the path, half the width to either side: a width of 3 gives -1.5
      // and 1.5. The block starts at A.
      SetPosition(Override(p, "A"), -h.width / 2, 0, 0);
      SetPosition(Override(p, "B"), h.width / 2, 0, 0);
      SetPosition(Override(p, "Block"), -h.width / 2, 0, 0);
      return p;
    }
    case HazardKind::Wall: {
      Json p = Instance("SpikeWall", Numbered("SpikeWall", i));
      SetPosition(p, h.x, 0, h.z);
      SetScale(p, h.width / 3.0f, 1, 1);  // the prefab's wall is 3 wide
      return p;
    }
  }
  // Reached only for a value outside the four kinds; the result is then an empty object.
  return Json::object();
}

Json Dynamic(const LevelPlan& plan) {
  Json dyn = Object("Dynamic");
  AddChild(dyn, CrowdObject(plan));
  for (size_t i = 0; i < plan.gates.size(); ++i) AddChild(dyn, GateObject(plan, i));
  for (size_t i = 0; i < plan.actionGates.size(); ++i) {
    const PlannedActionGate& a = plan.actionGates[i];
    Json g = Instance("ActionGate", Numbered("SkipGate", i));
    SetPosition(g, a.x, 0, a.z);
    // a.gate is an index into plan.gates, so the name has to be built exactly as in GateObject.
    // Both objects are children of Dynamic, hence the "../".
    const std::string target = "../" + Numbered("Gate", static_cast<size_t>(a.gate));
    g["components"] = Json::array(
        {Fields("GateAction", {{"gate", target},
                               {"action", Json::array({{{"target", target},
                                                        {"component", "Gate"},
                                                        {"method", "DeactiveAll"}}})}})});
    AddChild(dyn, std::move(g));
  }
  for (size_t i = 0; i < plan.groups.size(); ++i) AddChild(dyn, GroupObject(plan, i));
  for (size_t i = 0; i < plan.hazards.size(); ++i) AddChild(dyn, HazardObject(plan.hazards[i], i));
  for (size_t i = 0; i < plan.doors.size(); ++i) {
    const PlannedDoor& d = plan.doors[i];
    Json door = Instance("Door", Numbered("Door", i));
    SetPosition(door, d.x, 0, d.doorZ);
    SetScale(door, d.width / 3.0f, 1, 1);  // the prefab's door is 3 wide
    AddChild(dyn, std::move(door));
    // A door comes with its own trigger, tied to it by the shared index i. The trigger stays at x
    // = 0 even when the door is off centre.
    Json trigger = Instance("ActionTrigger", Numbered("DoorTrigger", i));
    SetPosition(trigger, 0, 0, d.triggerZ);
    trigger["components"] = Json::array({Fields(
        "ActionTriggerObj", {{"delay", Round3(d.delay)},
                             {"action", Json::array({{{"target", "../" + Numbered("Door", i)},
                                                      {"component", "DisableObject"},
                                                      {"method", "Disable"}}})}})});
    AddChild(dyn, std::move(trigger));
  }
  for (size_t i = 0; i < plan.coins.size(); ++i) {
    Json c = Instance("Coin", Numbered("Coin", i));
    SetPosition(c, plan.coins[i].x, 0, plan.coins[i].z);
    AddChild(dyn, std::move(c));
  }
  return dyn;
}

// ---------------------------------------------------------------- static part

Json Static(const LevelPlan& plan) {
  Json st = Object("Static");
  size_t n = 0;
  // Starts one segment behind the origin, so there is floor at the crowd's back. With trackEnd at
  // 25 the segments stand at -10, 0, 10 and 20.
  for (float z = -kTrackSegmentLength; z < plan.trackEnd; z += kTrackSegmentLength) {
    Json t = Instance("TrackSegment", Numbered("Track", n++));
    SetPosition(t, 0, 0, z);
    AddChild(st, std::move(t));
  }
  // Carries no number, because the crowd's finishCollider path names it as "Finish".
  Json finish = Instance("FinishArea", "Finish");
  SetPosition(finish, 0, 0, plan.finishZ);
  AddChild(st, std::move(finish));
  for (size_t i = 0; i < plan.props.size(); ++i) {
    const PlannedProp& p = plan.props[i];
    // Where no windmill is planned, each third index becomes a cone: "Prop 1", "Prop 2", "Cone 3".
    // The number is the index in plan.props, so it is not consecutive within one kind.
    const char* kind = p.windmill ? "Windmill" : (i % 3 == 2 ? "Cone" : "Prop");
    Json prop = Instance(kind, Numbered(kind, i));
    SetPosition(prop, p.x, 0, p.z);
    AddChild(st, std::move(prop));
  }
  return st;
}

}  // namespace

Json BuildLevel(const LevelPlan& plan) {
  Json root = Object("Level");
  // Room for 16 hex digits and the terminator. The seed is zero-padded, so 255 is written as
  // 00000000000000ff.
  char seed[32];
  std::snprintf(seed, sizeof seed, "%016llx", static_cast<unsigned long long>(plan.seed));
  std::string comment = std::string(GameModeName(plan.family)) + " level " +
                        std::to_string(plan.number) + ", written by tovarin_levelgen (seed " +
                        seed + ", attempt " + std::to_string(plan.attempt) + ")";
  if (!plan.teaches.empty()) comment += "; introduces " + plan.teaches;
  root["comment"] = comment;
  AddComponent(root, "TangloLevelMap",
               {{"hintType", HintName(plan.hint)}, {"finishStr", plan.finishStr}});
  Json templ = Object("Template");
  // One switch on the common parent covers the Dynamic and Static parts together.
  SetActive(templ, false);
  AddChild(templ, Dynamic(plan));
  AddChild(templ, Static(plan));
  // Moved into the root last: templ must be complete by now, as changes made to it afterwards
  // would not reach the level.
  AddChild(root, std::move(templ));
  return root;
}

}  // namespace tov::levelgen
