/*
 * Describes the runner's reusable objects as JSON trees: crowd, bullets, gates, enemies, hazards,
 * scenery and the finish. A builder starts a root with Object, or with Instance when it varies
 * another prefab, then adds components and children and returns the tree. Fields refer to other
 * objects by path from the object holding the component ("." itself, ".." its parent), so renaming
 * or moving a child means changing the paths that lead to it. The small helpers at the top shape
 * clips, curves, transitions and mesh looks. BuildPrefabs runs the builders and pairs each tree
 * with the name that Instance uses. CrowdGridSlot stands apart: it only computes a place in the
 * crowd's formation.
 */
#include "tools/level_generator/prefabs.h"

#include <cmath>

#include "tools/level_generator/geometry.h"

namespace tov::levelgen {
namespace {

// These colours are built during static initialisation, so BuildPrefabs must not be called from a
// static initialiser in another source file: the order between files is not fixed and the colours
// might not exist yet.
const Json kIncrease = Colour(0.18f, 0.5f, 1.0f);
const Json kIncreaseEffect = Colour(0.55f, 0.85f, 1.0f);
const Json kDecrease = Colour(1.0f, 0.22f, 0.2f);
const Json kDecreaseEffect = Colour(1.0f, 0.62f, 0.4f);
const Json kSpent = Colour(0.55f, 0.55f, 0.58f);

Json Clip(const std::string& name, float length, bool loop, Json events = Json::array()) {
  Json c{{"name", name}, {"length", length}, {"loop", loop}};
  // A clip without events gets no "events" key at all, rather than an empty list.
  if (!events.empty()) c["events"] = std::move(events);
  return c;
}

// The time is in seconds from the start of the clip, not a fraction of its length: the boss's
// "EndAttack" at 1.2 falls on the last moment of a 1.2 s state.
Json Event(float time, const std::string& function) {
  return Json{{"time", time}, {"function", function}};
}

// A key of a clip's transform curve.
Json Key(float time, float x, float y, float z) {
  return Json{{"time", time}, {"value", Vec(x, y, z)}};
}

// Names only the position, so the target's rotation is left out of the curve. The path starts at
// the object that holds the Animator, as "Head" does under Hammer.
Json PositionCurve(const std::string& path, Json keys) {
  return Json{{"path", path}, {"position", std::move(keys)}};
}

// The boss's weapons use this form because they hang at an offset from the model: with no position
// keys, the curve carries nothing that would replace that offset.
Json RotationCurve(const std::string& path, Json keys) {
  return Json{{"path", path}, {"rotation", std::move(keys)}};
}

// Position keys come first and rotation keys second. Both are plain Json, so swapping them
// compiles and only shows up as a wrong motion.
Json Curve(const std::string& path, Json positionKeys, Json rotationKeys) {
  return Json{
      {"path", path}, {"position", std::move(positionKeys)}, {"rotation", std::move(rotationKeys)}};
}

// A MeshRenderer's fields: a built-in mesh with its colour.
Json Look(const std::string& mesh, Json colour, Json extra = Json::object()) {
  Json f{{"mesh", mesh}, {"color", std::move(colour)}};
  // Extra fields are written last, so an extra named "mesh" or "color" would replace the argument
  // of that name. Look("Cylinder", c, {rotation, scale}) ends up with four fields: mesh, color,
  // rotation and scale.
  for (auto it = extra.begin(); it != extra.end(); ++it) f[it.key()] = it.value();
  return f;
}

// The name has to match the trigger given to AnyStateTo, since the transition finds its parameter
// by that name.
Json Trigger(const std::string& name) {
  return Json{{"name", name}, {"type", "trigger"}};
}

// "*" as the source lets the transition start from whichever state is current, so one entry per
// target is enough and the states need no links between each other.
Json AnyStateTo(const std::string& state, const std::string& trigger) {
  return Json{{"from", "*"},
              {"to", state},
              {"conditions", Json::array({{{"parameter", trigger}, {"mode", "if"}}})}};
}

// ---------------------------------------------------------------- the crowd

Json CrowdMember() {
  // The root holds the physics and the scripts, while the visible part sits under Body/Model. The
  // capsule is 1 high and centred at 0.5, so the member's feet are at y = 0 of its own space, and
  // placing a member on the ground needs no offset.
  Json m = Object("CrowdMember");
  SetTag(m, "Character");
  SetLayer(m, "Character");
  AddComponent(m, "Rigidbody", {{"isKinematic", true}, {"useGravity", false}});
  AddComponent(m, "CapsuleCollider",
               {{"center", Vec(0, 0.5f, 0)}, {"radius", kMemberRadius}, {"height", 1.0f}});
  // The paths here fix the shape of the tree built below: Blocker directly under the root, and the
  // model with its Gun under Body. Those names and levels must stay in step with this list.
  AddComponent(m, "PlayerCharacter",
               {{"trans", "."},
                {"rb", "."},
                {"characterCol", "."},
                {"characterBlockerCol", "Blocker"},
                {"anim", "Body/Model"},
                {"gunAni", "Body/Model/Gun"},
                {"attachScript", "."}});
  AddComponent(m, "AttachmentSample",
               {{"instance", "Body/Model"}, {"attachmentScript", "Body/Model/Weapon"}});

  // A second collider on its own child, so that PlayerCharacter can refer to it separately from
  // the capsule. It shares the capsule's radius and centre and therefore lies wholly inside it.
  Json blocker = Object("Blocker");
  SetLayer(blocker, "Character");
  AddComponent(blocker, "SphereCollider", {{"center", Vec(0, 0.5f, 0)}, {"radius", kMemberRadius}});
  AddChild(m, blocker);

  Json model = Object("Model");
  // "defaultClip" is an index into the list above it: run is 0, shoot 1, idle 2. Inserting or
  // reordering clips means changing the number as well. The footsteps at 0.2 and 0.6 are 0.4 s
  // apart, half of the 0.8 s loop, so the rhythm stays even when the clip wraps round.
  AddComponent(
      model, "BakedAnimation",
      {{"clips", Json::array({Clip("run", 0.8f, true,
                                   Json::array({Event(0.2f, "OnAnimEvent_Footstep"),
                                                Event(0.6f, "OnAnimEvent_Footstep")})),
                              Clip("shoot", 0.5f, false, Json::array({Event(0.1f, "Shoot")})),
                              Clip("idle", 1.0f, true)})},
       {"boundsCenter", Vec(0, 0.5f, 0)},
       {"boundsRadius", 0.6f},
       {"defaultClip", 2}});
  AddComponent(model, "MeshRenderer",
               Look("Hero", Colour(0.2f, 0.45f, 1.0f), {{"castShadow", true}}));
  // From Model, "../.." climbs past Body to the member's root, where PlayerCharacter sits. The
  // other two paths go down to the muzzle built next.
  AddComponent(model, "AnimEventComponent",
               {{"playerCharacter", "../.."}, {"toTrans", "Muzzle"}, {"par", "Muzzle/Flash"}});
  AddComponent(model, "CharacterAnimEvent");
  // The flash hangs under the muzzle and so follows it; moving the muzzle moves both.
  Json muzzle = Object("Muzzle");
  SetPosition(muzzle, 0, 0.5f, 0.3f);
  Json flash = Object("Flash");
  AddComponent(flash, "ParticleSystem",
               ParticleBurst(3, 0.08f, 1.0f, 0.12f, Colour(1.0f, 0.85f, 0.3f)));
  AddChild(muzzle, flash);
  AddChild(model, muzzle);
  Json hand = Object("mixamorig:RightHand");
  SetPosition(hand, 0.15f, 0.55f, 0.1f);
  AddChild(model, hand);
  Json weapon = Object("Weapon");
  AddComponent(weapon, "BakedAnimation", {{"clips", Json::array({Clip("hold", 1.0f, true)})}});
  AddChild(model, weapon);
  Json gun = Object("Gun");
  // The gun has an Animator of its own, apart from the model's baked clips. Its controller has a
  // single looping state and one float parameter, and no transitions.
  AddComponent(
      gun, "Animator",
      {{"controller",
        {{"parameters", Json::array({{{"name", "state"}, {"type", "float"}, {"default", 0}}})},
         {"states", Json::array({{{"name", "Gun"}, {"length", 1.0f}, {"loop", true}}})}}}});
  AddComponent(gun, "GunAniamtion", {{"GunAni", "."}});
  AddChild(model, gun);

  Json body = Object("Body");
  AddChild(body, model);
  AddChild(m, body);
  return m;
}

// A kinematic body with a small trigger sphere: physics neither pulls it down nor pushes it, and
// it overlaps other colliders instead of bouncing off them.
Json Bullet() {
  Json b = Object("Bullet");
  SetLayer(b, "Bullet");
  AddComponent(b, "Rigidbody", {{"isKinematic", true}, {"useGravity", false}});
  AddComponent(b, "SphereCollider", {{"isTrigger", true}, {"radius", 0.05f}});
  AddComponent(b, "Bullet", {{"trans", "."}, {"rb", "."}, {"timer", 0.3f}});
  AddComponent(b, "MeshRenderer", Look("Bullet", Colour(1.0f, 0.9f, 0.35f), {{"emission", 0.8f}}));
  return b;
}

// The particles sit in a child so that a user of this prefab can override them by the path
// "Particles", as RunPool does to recolour the enemy's blood.
Json BloodEffect() {
  Json fx = Object("BloodEffect");
  AddComponent(fx, "ObjectAutoHide", {{"particles", Json::array({"Particles"})}});
  Json p = Object("Particles");
  AddComponent(p, "ParticleSystem",
               ParticleBurst(12, 0.45f, 2.5f, 0.14f, Colour(0.75f, 0.05f, 0.08f)));
  AddChild(fx, p);
  return fx;
}

// The member and bullet pools with their templates and the two blood
// effects. It belongs to the game scene, not to a level: it must outlive the
// play copies of the maps.
Json RunPool() {
  Json pool = Object("RunPool");
  // The paths must match the children added below. FX_blood is a list whose order counts: the
  // member's effect is entry 0 and the enemy's is entry 1.
  AddComponent(pool, "CharacterPooling",
               {{"trans", "Members"},
                {"listBulletTrans", "Bullets"},
                {"FX_blood", Json::array({"BloodMember", "BloodEnemy"})},
                {"characterTemp", "Templates/CrowdMember"},
                {"bulletTemp", "Templates/Bullet"},
                {"num", 10}});
  AddChild(pool, Object("Members"));
  AddChild(pool, Object("Bullets"));
  AddChild(pool, Instance("BloodEffect", "BloodMember"));
  Json enemyBlood = Instance("BloodEffect", "BloodEnemy");
  // Both effects are instances of the same prefab. This one names only the start colour, so the
  // burst's other settings stay defined in one place, BloodEffect.
  Override(enemyBlood, "Particles")["components"] =
      Json::array({{{"type", "ParticleSystem"},
                    {"fields", {{"main", {{"startColor", Colour(0.45f, 0.1f, 0.6f)}}}}}}});
  AddChild(pool, enemyBlood);
  Json templates = Object("Templates");
  // Objects under an inactive parent are inactive too, so the two templates take no part in the
  // scene themselves and serve only as sources for the pool.
  SetActive(templates, false);
  AddChild(templates, Instance("CrowdMember", "CrowdMember"));
  AddChild(templates, Instance("Bullet", "Bullet"));
  AddChild(pool, templates);
  return pool;
}

// The crowd's root moves as one kinematic body, with the members in a Container below it. It
// starts with a single member, and the controller's list names that member by path, so "Member 0"
// has to read the same in both places.
Json Crowd() {
  Json c = Object("Crowd");
  AddComponent(c, "Rigidbody", {{"isKinematic", true}, {"useGravity", false}});
  AddComponent(c, "PlayerController",
               {{"listCharacters", Json::array({"Container/Member 0"})},
                {"listTrans", "Container"},
                {"rb", "."},
                {"finishCollider", nullptr},
                {"distancePerCharacter", kMemberSpacing}});
  Json container = Object("Container");
  AddChild(container, Instance("CrowdMember", "Member 0"));
  AddChild(c, container);
  Json culling = Object("CullingVolume");
  SetLayer(culling, "Character");
  // The box starts at the crowd and reaches only forward: its centre is half its length ahead. The
  // extra 6 in width is 3 units past each edge of the track, which is where the scenery stands. In
  // height it runs from the ground to 4.
  AddComponent(culling, "BoxCollider",
               BoxTrigger(2 * kTrackHalfWidth + 6, 4, kCullingReach, 0, 2, kCullingReach / 2));
  AddComponent(culling, "CullingCheck");
  AddChild(c, culling);
  return c;
}

// ---------------------------------------------------------------- gates

Json GateOptionSide(const std::string& name, float x) {
  // Builds one half of a gate pair. The object has to be a direct child of the gate, because its
  // script finds the gate through "..".
  Json o = Object(name);
  SetLayer(o, "Character");
  SetPosition(o, x, 0, 0);
  // Centred at half its height, the trigger stands on the ground instead of being sunk halfway
  // into it.
  AddComponent(o, "BoxCollider",
               BoxTrigger(kGateOptionWidth, kGateHeight, kGateDepth, 0, kGateHeight / 2, 0));
  AddComponent(o, "GateOption",
               {{"gate", ".."},
                {"op", "add"},
                {"value", 1},
                {"text", "Label"},
                {"par", "Par"},
                {"effectPar", "EffectPar"},
                {"isMovingCenter", true}});
  Json label = Object("Label");
  // Moved slightly off the panel's plane, so that the text and the panel do not lie at the same
  // depth.
  SetPosition(label, 0, 1.6f, -0.05f);
  AddComponent(label, "Text", {{"text", ""}, {"fontSize", 28}});
  AddChild(o, label);
  Json par = Object("Par");
  AddComponent(par, "ParticleSystem", ParticleGlow(4, 1.0f, 0.12f, Colour(1, 1, 1)));
  AddChild(o, par);
  Json eff = Object("EffectPar");
  AddComponent(eff, "ParticleSystem", ParticleBurst(14, 0.5f, 2.0f, 0.15f, Colour(1, 1, 1)));
  AddChild(o, eff);
  return o;
}

// The frame around one panel (a separate object: the panel itself keeps the
// look the renderer gives a gate option, blue or red by its operation).
Json GateFrame(const std::string& name, float x) {
  Json f = Object(name);
  SetPosition(f, x, 0, 0);
  // The division matches a mesh 3.6 units wide: an option 1.8 wide would give a scale of 0.5. If
  // the mesh's width changes, this number has to follow, here and in ActionGate.
  SetScale(f, kGateOptionWidth / 3.6f, 1, 1);
  AddComponent(f, "MeshRenderer", Look("GateFrame", Colour(0.95f, 0.95f, 1.0f)));
  return f;
}

// Two options mirrored about the centre line, each with a frame at the same x. The Gate component
// holds the fonts and colours for both sides, so a change of style is made once here. "opl" and
// "opr" must name the two option children.
Json GatePair() {
  Json g = Object("GatePair");
  SetTag(g, "Gate");
  AddComponent(g, "Gate",
               {{"isFirst", true},
                {"increaseFont", "GateIncrease"},
                {"decreaseFont", "GateDecrease"},
                {"deactiveFont", "GateSpent"},
                {"increaseColor", kIncrease},
                {"decreaseColor", kDecrease},
                {"increaseEffColor", kIncreaseEffect},
                {"decreaseEffColor", kDecreaseEffect},
                {"deactiveColor", kSpent},
                {"opl", "Left"},
                {"opr", "Right"},
                {"nextGate", nullptr}});
  AddChild(g, GateOptionSide("Left", -kGateOptionCentre));
  AddChild(g, GateOptionSide("Right", kGateOptionCentre));
  AddChild(g, GateFrame("FrameLeft", -kGateOptionCentre));
  AddChild(g, GateFrame("FrameRight", kGateOptionCentre));
  return g;
}

// A single panel that runs level callbacks for every member passing it.
Json ActionGate() {
  Json g = Object("ActionGate");
  SetTag(g, "Gate");
  SetLayer(g, "Character");
  // The width 2.4 returns below as 2.4 / 3.6, a scale of about 0.67, for the panel and the frame.
  // All three have to change together or the visible gate stops matching its trigger.
  AddComponent(g, "BoxCollider", BoxTrigger(2.4f, kGateHeight, kGateDepth, 0, kGateHeight / 2, 0));
  AddComponent(g, "GateAction", {{"gate", nullptr}, {"action", Json::array()}});
  Json label = Object("Label");
  SetPosition(label, 0, 1.6f, -0.05f);
  AddComponent(label, "Text",
               {{"text", "SKIP"},
                {"fontSize", 24},
                {"font", "GateAction"},
                {"color", Colour(0.2f, 0.9f, 0.35f)}});
  AddChild(g, label);
  // A fifth taller than a gate pair: seen from the camera its top beam then
  // passes over the numbers of the pair standing behind it, not through them.
  constexpr float kTaller = 1.2f;
  Json panel = Object("Panel");
  // The scale goes on the panel and the frame but not on the root, so the label and the trigger
  // keep their own size.
  SetScale(panel, 2.4f / 3.6f, kTaller, 1);
  AddComponent(panel, "MeshRenderer", Look("GatePanel", Colour(0.2f, 0.85f, 0.35f, 0.55f)));
  AddChild(g, panel);
  Json frame = Object("Frame");
  SetScale(frame, 2.4f / 3.6f, kTaller, 1);
  AddComponent(frame, "MeshRenderer", Look("GateFrame", Colour(0.95f, 0.95f, 1.0f)));
  AddChild(g, frame);
  return g;
}

// ---------------------------------------------------------------- enemies

Json EnemyModel(const std::string& name) {
  // The model carries the clips, the event component and the mesh on one object. It must be a
  // direct child of the enemy, since the event component reaches the enemy through "..".
  Json model = Object(name);
  AddComponent(model, "BakedAnimation",
               {{"clips", Json::array({Clip("spawn", 1.0f, false), Clip("attack", 0.5f, false),
                                       Clip("hit", 0.4f, false), Clip("idle", 1.0f, true),
                                       Clip("run", 0.6f, true)})},
                {"boundsCenter", Vec(0, 0.5f, 0)},
                {"boundsRadius", 0.7f}});
  AddComponent(model, "AnimEnemyEventComponent",
               {{"enemyCharacter", ".."},
                {"skinObj", "."},
                {"enemyIntancingObj", nullptr},
                {"isNear", true}});
  AddComponent(model, "MeshRenderer",
               Look("Enemy", Colour(0.93f, 0.2f, 0.22f), {{"castShadow", true}}));
  return model;
}

// Turned by 180 degrees, so its own forward points back along the track towards the arriving
// crowd. Offsets in front of an enemy are therefore written as positive z. Unlike a crowd member
// its body is not kinematic, so collisions can push it; gravity is off, so it does not fall.
Json Enemy() {
  Json e = Object("Enemy");
  SetTag(e, "Enemy");
  SetLayer(e, "Enemy");
  SetRotation(e, 0, 180, 0);
  AddComponent(e, "Rigidbody", {{"isKinematic", false}, {"useGravity", false}, {"mass", 1}});
  AddComponent(e, "CapsuleCollider",
               {{"center", Vec(0, 0.5f, 0)}, {"radius", 0.2f}, {"height", 1.0f}});
  AddComponent(e, "EnemyCharacter",
               {{"trans", "."},
                {"rb", "."},
                {"hp", 1},
                {"animEvent", "Model"},
                {"anim", "Model"},
                {"hitPar", "Hit"}});
  AddChild(e, EnemyModel("Model"));
  Json hit = Object("Hit");
  SetPosition(hit, 0, 0.6f, 0);
  AddComponent(hit, "ParticleSystem", ParticleBurst(8, 0.3f, 2.0f, 0.1f, Colour(1.0f, 0.9f, 0.5f)));
  AddChild(e, hit);
  return e;
}

// A bigger enemy with a club: the club kills the members it touches while
// the brute lives, and an attack trigger in front makes it swing.
Json EnemyBrute() {
  Json e = Instance("Enemy", "EnemyBrute");
  // The scale applies to the children too, so the sizes below are given before it. The attack
  // trigger's radius of 0.35 becomes about 0.47, and its centre lies about 0.68 in front of the
  // brute instead of 0.5.
  SetScale(e, 1.35f);
  // Only what differs from Enemy is listed: the hit points here, and the model's colour just
  // below. The rest keeps coming from the Enemy prefab, so changes made there reach the brute as
  // well.
  e["components"] = Json::array({{{"type", "EnemyCharacter"}, {"fields", {{"hp", 3}}}}});
  Override(e, "Model")["components"] = Json::array(
      {{{"type", "MeshRenderer"}, {"fields", {{"color", Colour(0.62f, 0.08f, 0.16f)}}}}});
  Json trigger = Object("AttackTrigger");
  SetLayer(trigger, "Character");
  AddComponent(trigger, "SphereCollider",
               {{"isTrigger", true}, {"center", Vec(0, 0.5f, 0.5f)}, {"radius", 0.35f}});
  AddComponent(trigger, "EnemyTrigger", {{"e", ".."}});
  AddChild(e, trigger);
  Json weapon = Object("Club");
  SetLayer(weapon, "Character");
  // The box and the visible club describe the same shape twice. The cylinder is 0.55 long along
  // its y axis, and turning it by 90 degrees about x lays that length along z, as in the box. Both
  // are centred at (0.25, 0.6, 0.35), so a change to one belongs in the other.
  AddComponent(weapon, "BoxCollider", BoxTrigger(0.12f, 0.12f, 0.55f, 0.25f, 0.6f, 0.35f));
  AddComponent(weapon, "EnemyWeapon", {{"ePar", ".."}, {"meshGameObj", Json::array({"Mesh"})}});
  Json club = Object("Mesh");
  SetPosition(club, 0.25f, 0.6f, 0.35f);
  AddComponent(club, "MeshRenderer",
               Look("Cylinder", Colour(0.45f, 0.3f, 0.2f),
                    {{"rotation", Vec(90, 0, 0)}, {"scale", Vec(0.12f, 0.55f, 0.12f)}}));
  AddChild(weapon, club);
  AddChild(e, weapon);
  return e;
}

// A trigger across the whole width of the track, from the ground up to 3, so the crowd cannot go
// round it. The enemy list starts empty and is filled where the group is used, as BossGroup does.
Json EnemyGroup() {
  Json g = Object("EnemyGroup");
  SetLayer(g, "Character");
  AddComponent(g, "BoxCollider",
               BoxTrigger(2 * kTrackHalfWidth, 3, kGroupTriggerDepth, 0, 1.5f, 0));
  AddComponent(g, "EnemyPoint",
               {{"listEnemy", Json::array()}, {"isEnd", false}, {"isBoss", false}});
  return g;
}

// Physics, scripts and hit effect sit on or under the root, and the animation on the Rig child.
// The strike therefore moves only the model inside the rig, while the root with its capsule, the
// reach trigger and the health bar stay where they are.
Json Boss() {
  Json b = Object("Boss");
  SetTag(b, "Enemy");
  SetLayer(b, "Enemy");
  SetRotation(b, 0, 180, 0);
  AddComponent(b, "Rigidbody", {{"isKinematic", false}, {"useGravity", false}, {"mass", 5}});
  AddComponent(b, "CapsuleCollider",
               {{"center", Vec(0, 1.0f, 0)}, {"radius", 0.5f}, {"height", 2.0f}});
  AddComponent(b, "BossCharacter",
               {{"trans", "."},
                {"rb", "."},
                {"ani", "Rig"},
                {"hp", 40},
                {"animEvent", "Rig"},
                {"skin", "."},
                {"bossBar", "Bar"},
                {"hitPar", "Hit"},
                {"eTrigger", nullptr},
                {"eBossTrigger", "Reach"}});
  // Three looks, each a head and a weapon under Rig/Model. The loop that builds those objects
  // further down uses the same numbering, so a fourth look means extending this loop, the weapon
  // curves, the colours and the building loop together.
  Json looks = Json::array();
  for (int i = 0; i < 3; ++i)
    looks.push_back({{"headAttach", "Rig/Model/Head " + std::to_string(i)},
                     {"weaponAttach", "Rig/Model/Weapon " + std::to_string(i)}});
  AddComponent(b, "BossSkin", {{"allSkin", looks}, {"usefullSkin", true}});

  // The strike: the model leans back to wind up, lunges forward with the
  // weapon chopping down as the blow lands (DealingDmg at 0.7 s) and comes
  // back to rest. The other states hold the model at rest.
  Json strike = Json::array(
      {Curve("Model",
             Json::array({Key(0.0f, 0, 0, 0), Key(0.5f, 0, 0, -0.15f), Key(0.7f, 0, 0, 0.35f),
                          Key(0.9f, 0, 0, 0.35f), Key(1.2f, 0, 0, 0)}),
             Json::array({Key(0.0f, 0, 0, 0), Key(0.5f, -8, 0, 0), Key(0.7f, 18, 0, 0),
                          Key(0.9f, 18, 0, 0), Key(1.2f, 0, 0, 0)}))});
  // All three weapons get the same swing, so the strike works whichever one is shown. They are
  // children of Model and their turn adds to its lean: at 0.5 s that makes -8 - 50 = -58 degrees,
  // and at 0.7 s 18 + 60 = 78.
  for (int i = 0; i < 3; ++i)
    strike.push_back(
        RotationCurve("Model/Weapon " + std::to_string(i),
                      Json::array({Key(0.0f, 0, 0, 0), Key(0.5f, -50, 0, 0), Key(0.7f, 60, 0, 0),
                                   Key(0.9f, 60, 0, 0), Key(1.2f, 0, 0, 0)})));
  // One key at zero holds the model in place for the whole state, instead of leaving a pose from
  // the strike behind.
  const Json rest =
      Json::array({Curve("Model", Json::array({Key(0, 0, 0, 0)}), Json::array({Key(0, 0, 0, 0)}))});
  Json rig = Object("Rig");
  // The event times are tied to the curves: damage at 0.7 s is the key where the lunge and the
  // chop are at their furthest, and the end at 1.2 s is both the last key and the state's length.
  // Retiming the strike means moving all of them.
  AddComponent(
      rig, "Animator",
      {{"controller",
        {{"parameters",
          Json::array({Trigger("Idle"), Trigger("Run"), Trigger("Attack"), Trigger("Dead")})},
         {"defaultState", "Idle"},
         {"states",
          Json::array(
              {{{"name", "Idle"}, {"length", 1.0f}, {"loop", true}, {"curves", rest}},
               {{"name", "Run"}, {"length", 0.7f}, {"loop", true}, {"curves", rest}},
               {{"name", "Attack"},
                {"length", 1.2f},
                {"events", Json::array({Event(0.7f, "DealingDmg"), Event(1.2f, "EndAttack")})},
                {"curves", strike}},
               {{"name", "Dead"}, {"length", 1.0f}, {"curves", rest}}})},
         {"transitions",
          Json::array({AnyStateTo("Idle", "Idle"), AnyStateTo("Run", "Run"),
                       AnyStateTo("Attack", "Attack"), AnyStateTo("Dead", "Dead")})}}}});
  AddComponent(rig, "AnimEnemyEventComponent",
               {{"enemyCharacter", ".."},
                {"skinObj", "Model"},
                {"enemyIntancingObj", nullptr},
                {"isNear", true}});
  Json model = Object("Model");
  // The doubled size is a field of the renderer and not a scale of the object, so the heads and
  // weapons below keep the positions and sizes written for them.
  AddComponent(
      model, "MeshRenderer",
      Look("Boss", Colour(0.62f, 0.2f, 0.3f), {{"castShadow", true}, {"scale", Vec(2, 2, 2)}}));
  const Json lookColours[3] = {Colour(0.95f, 0.8f, 0.2f), Colour(0.3f, 0.3f, 0.35f),
                               Colour(0.3f, 0.8f, 0.9f)};
  for (int i = 0; i < 3; ++i) {
    Json head = Object("Head " + std::to_string(i));
    // Heads and weapons start hidden, so until a look is chosen the boss shows none of them
    // instead of all three on top of each other.
    SetActive(head, false);
    SetPosition(head, 0, 2.1f, 0);
    AddComponent(
        head, "MeshRenderer",
        Look(i == 1 ? "Sphere" : "Cone", lookColours[i], {{"scale", Vec(0.7f, 0.7f, 0.7f)}}));
    AddChild(model, head);
    Json weapon = Object("Weapon " + std::to_string(i));
    SetActive(weapon, false);
    SetPosition(weapon, 0.7f, 1.2f, 0.3f);
    AddComponent(
        weapon, "MeshRenderer",
        Look(i == 2 ? "Cube" : "Cylinder", lookColours[i], {{"scale", Vec(0.2f, 1.4f, 0.2f)}}));
    AddChild(model, weapon);
  }
  AddChild(rig, model);
  AddChild(b, rig);

  Json hit = Object("Hit");
  SetPosition(hit, 0, 1.2f, 0);
  AddComponent(hit, "ParticleSystem",
               ParticleBurst(20, 0.4f, 3.0f, 0.15f, Colour(1.0f, 0.9f, 0.5f)));
  AddChild(b, hit);
  Json reach = Object("Reach");
  SetLayer(reach, "Character");
  // Lies in front of the boss, from 0.3 to 0.9 along its own forward axis, and is wider than its
  // body: 3.2 against the capsule's diameter of 1.
  AddComponent(reach, "BoxCollider", BoxTrigger(3.2f, 2.0f, 0.6f, 0, 1.0f, 0.6f));
  AddComponent(reach, "EnemyBossTrigger", {{"e", ".."}});
  AddChild(b, reach);
  Json bar = Object("Bar");
  SetPosition(bar, 0, 2.8f, 0);
  AddComponent(bar, "BossHPBar", {{"healthBar", "Fill"}, {"bar", "."}, {"leanTime", 0.1f}});
  // The backing's size is again a renderer field, so the Fill child does not inherit it. The fill
  // of 2.0 by 0.2 leaves a dark border of 0.05 at the sides and 0.04 above and below.
  AddComponent(bar, "MeshRenderer",
               Look("Quad", Colour(0.1f, 0.1f, 0.12f, 0.85f), {{"scale", Vec(2.1f, 0.28f, 1)}}));
  Json fill = Object("Fill");
  SetScale(fill, 2.0f, 0.2f, 1.0f);
  // The small z offset keeps the two flat quads off the same plane, where they would flicker
  // against each other.
  AddComponent(
      fill, "MeshRenderer",
      Look("Quad", Colour(1.0f, 0.2f, 0.2f), {{"emission", 1.0f}, {"offset", Vec(0, 0, -0.01f)}}));
  AddChild(bar, fill);
  AddChild(b, bar);
  return b;
}

// An EnemyGroup with two fields changed: it is marked as a boss group, and its list names the one
// child. That entry is a path, so it has to equal the name the boss instance gets here. The boss
// stands 5 units behind the trigger, which the crowd therefore reaches first.
Json BossGroup() {
  Json g = Instance("EnemyGroup", "BossGroup");
  g["components"] =
      Json::array({{{"type", "EnemyPoint"},
                    {"fields", {{"isBoss", true}, {"listEnemy", Json::array({"Boss"})}}}}});
  Json boss = Instance("Boss", "Boss");
  SetPosition(boss, 0, 0, 5.0f);
  g["children"] = Json::array({boss});
  return g;
}

// ---------------------------------------------------------------- hazards and pickups

Json SpikedPillar() {
  Json p = Object("SpikedPillar");
  // The capsule belongs to the root and the mesh to the Spin child, so turning the mesh leaves
  // this collider alone. It reaches from -0.1 to 2.1, a little into the ground.
  AddComponent(
      p, "CapsuleCollider",
      {{"isTrigger", true}, {"center", Vec(0, 1.0f, 0)}, {"radius", 0.55f}, {"height", 2.2f}});
  AddComponent(p, "PillarThorn",
               {{"v3Speed", Vec(0, 4, 0)}, {"trans", "Spin"}, {"meshGameObj", "Spin/Mesh"}});
  Json spin = Object("Spin");
  Json mesh = Object("Mesh");
  SetTag(mesh, "CullingObject");
  // A second, smaller trigger goes with the "CullingObject" tag, so the mesh can be detected by
  // itself. Its radius of 0.3 keeps it inside the capsule's 0.55.
  AddComponent(mesh, "SphereCollider",
               {{"isTrigger", true}, {"center", Vec(0, 1.0f, 0)}, {"radius", 0.3f}});
  AddComponent(mesh, "MeshRenderer",
               Look("SpikedPillar", Colour(0.6f, 0.6f, 0.66f), {{"castShadow", true}}));
  AddChild(spin, mesh);
  AddChild(p, spin);
  return p;
}

// A hammer: its head rests up high and, on every "Action" from its own
// timer, drops onto the track, lies there a moment and rises again. The
// strike is the animator's "Strike" clip; the head kills what it touches.
constexpr float kHammerUp = 3.2f;
// Height of the head's centre, not of its lower face. The head's box is 0.8 high, so lying down it
// spans 0.1 to 0.9, within a member's height of 1. Raised to 3.2 it spans 2.8 to 3.6, well above
// the crowd.
constexpr float kHammerDown = 0.5f;

Json Hammer() {
  Json h = Object("Hammer");
  // The fall starts slowly and then speeds up: 0.6 units in the first 0.12 s, then 2.1 units in
  // the next 0.1 s. The head lies still from 0.22 to 0.8 s and takes 0.3 s to rise. The last key
  // repeats the first, so going back to Idle causes no jump.
  const Json strike = Json::array({Key(0.0f, 0, kHammerUp, 0), Key(0.12f, 0, 2.6f, 0),
                                   Key(0.22f, 0, kHammerDown, 0), Key(0.8f, 0, kHammerDown, 0),
                                   Key(1.1f, 0, kHammerUp, 0)});
  // "Strike" starts from the "Action" trigger and returns without one: an exit time of 1 means the
  // clip has played to its end. Its length of 1.1 is the time of the last key, so a longer curve
  // needs a longer state.
  AddComponent(
      h, "Animator",
      {{"controller",
        {{"parameters", Json::array({Trigger("Action")})},
         {"defaultState", "Idle"},
         {"states", Json::array({{{"name", "Idle"},
                                  {"length", 1.0f},
                                  {"loop", true},
                                  {"curves", Json::array({PositionCurve(
                                                 "Head", {Key(0.0f, 0, kHammerUp, 0)})})}},
                                 {{"name", "Strike"},
                                  {"length", 1.1f},
                                  {"curves", Json::array({PositionCurve("Head", strike)})}}})},
         {"transitions",
          Json::array(
              {AnyStateTo("Strike", "Action"),
               {{"from", "Strike"}, {"to", "Idle"}, {"hasExitTime", true}, {"exitTime", 1}}})}}}});
  AddComponent(h, "AutoHammer", {{"anim", "."}, {"timeStart", 0.8f}, {"timeDelay", 2.2f}});
  Json head = Object("Head");
  // The same height as the Idle curve, so the head is already in its resting place before the
  // animator first moves it.
  SetPosition(head, 0, kHammerUp, 0);
  AddComponent(head, "BoxCollider", BoxTrigger(1.4f, 0.8f, 1.0f, 0, 0, 0));
  AddComponent(head, "KillerTriggerObj");
  AddComponent(head, "MeshRenderer",
               Look("Hammer", Colour(0.55f, 0.38f, 0.25f),
                    {{"offset", Vec(0, 2.4f, 0)}, {"castShadow", true}}));
  AddChild(h, head);
  return h;
}

// A block shuttling sideways between waypoints A and B.
Json Mover() {
  Json m = Object("Mover");
  AddComponent(m, "MovingObject",
               {{"objTrans", "Block"},
                {"wayPointList", Json::array({"A", "B"})},
                {"currentWayPoint", 0},
                {"speed", 3.0f},
                {"timeDelay", 0.5f}});
  // The waypoints are siblings of the block, not its children; as children they would travel along
  // with it and never be reached.
  Json a = Object("A");
  SetPosition(a, -2.0f, 0, 0);
  AddChild(m, a);
  Json b = Object("B");
  SetPosition(b, 2.0f, 0, 0);
  AddChild(m, b);
  Json block = Object("Block");
  // The block starts exactly on A, the waypoint that index 0 names. It is 1.6 wide, so between
  // centres at -2 and 2 its edges sweep from -2.8 to 2.8.
  SetPosition(block, -2.0f, 0, 0);
  AddComponent(block, "BoxCollider", BoxTrigger(1.6f, 1.0f, 1.0f, 0, 0.5f, 0));
  AddComponent(block, "KillerTriggerObj");
  AddComponent(block, "MeshRenderer",
               Look("MovingBlock", Colour(0.95f, 0.55f, 0.12f), {{"castShadow", true}}));
  AddChild(m, block);
  return m;
}

// A low strip of blades across part of the track.
Json SpikeWall() {
  Json w = Object("SpikeWall");
  // The trigger and the cube below have the same size and centre, written once for each. Change
  // both, or the wall will kill where nothing is seen.
  AddComponent(w, "BoxCollider", BoxTrigger(3.0f, 1.0f, 0.6f, 0, 0.5f, 0));
  AddComponent(w, "KillerTriggerObj");
  AddComponent(
      w, "MeshRenderer",
      Look("Cube", Colour(0.62f, 0.62f, 0.7f),
           {{"offset", Vec(0, 0.5f, 0)}, {"scale", Vec(3, 1, 0.6f)}, {"castShadow", true}}));
  return w;
}

// A barrier that level callbacks can take away (DisableObject).
Json Door() {
  Json d = Object("Door");
  // 3 wide and 2 high with its centre at 1.0, so it stands on the ground; the cube's scale and
  // offset repeat these numbers.
  AddComponent(d, "BoxCollider", BoxTrigger(3.0f, 2.0f, 0.6f, 0, 1.0f, 0));
  AddComponent(d, "KillerTriggerObj");
  AddComponent(d, "DisableObject");
  AddComponent(d, "MeshRenderer",
               Look("Cube", Colour(1.0f, 0.78f, 0.1f),
                    {{"offset", Vec(0, 1.0f, 0)}, {"scale", Vec(3, 2, 0.6f)}}));
  return d;
}

// A trigger over the whole width of the track with a strip on the ground to show where it is. Both
// action lists start empty and are filled in by the level that places it.
Json ActionTrigger() {
  Json t = Object("ActionTrigger");
  SetLayer(t, "Character");
  AddComponent(t, "BoxCollider", BoxTrigger(2 * kTrackHalfWidth, 3, 0.5f, 0, 1.5f, 0));
  AddComponent(t, "ActionTriggerObj",
               {{"delay", 1.0f}, {"preAction", Json::array()}, {"action", Json::array()}});
  // Turned by 90 degrees about x, the upright quad lies flat, and its y scale of 0.6 becomes its
  // depth along the track. The lift of 0.02 keeps it from flickering against the ground.
  AddComponent(
      t, "MeshRenderer",
      Look(
          "Quad", Colour(1.0f, 0.8f, 0.1f, 0.5f),
          {{"offset", Vec(0, 0.02f, 0)}, {"rotation", Vec(90, 0, 0)}, {"scale", Vec(8, 0.6f, 1)}}));
  return t;
}

// The mesh and the effect are siblings, so the coin can disappear while its burst still plays.
// Both sit at the height of the trigger's centre, 0.6.
Json Coin() {
  Json c = Object("Coin");
  SetLayer(c, "Character");
  AddComponent(c, "SphereCollider",
               {{"isTrigger", true}, {"center", Vec(0, 0.6f, 0)}, {"radius", 0.35f}});
  AddComponent(c, "CoinObj", {{"trans", "."}, {"meshObj", "Mesh"}, {"effect", "Effect"}});
  Json mesh = Object("Mesh");
  SetPosition(mesh, 0, 0.6f, 0);
  SetScale(mesh, 0.6f);
  AddComponent(mesh, "MeshRenderer",
               Look("Coin", Colour(1.0f, 0.84f, 0.2f), {{"emission", 0.25f}}));
  AddChild(c, mesh);
  Json effect = Object("Effect");
  SetPosition(effect, 0, 0.6f, 0);
  AddComponent(effect, "ParticleSystem",
               ParticleBurst(10, 0.4f, 2.0f, 0.1f, Colour(1.0f, 0.85f, 0.2f)));
  AddChild(c, effect);
  return c;
}

// Scenery beside the track that starts hidden and shows when the crowd's
// culling volume reaches it.
Json Prop() {
  Json p = Object("Prop");
  SetTag(p, "CullingObject");
  SetLayer(p, "ObjectToHide");
  AddComponent(p, "BoxCollider", BoxTrigger(1, 1, 1, 0, 0.5f, 0));
  AddComponent(p, "MeshRenderer",
               Look("Crate", Colour(0.78f, 0.58f, 0.35f), {{"castShadow", true}}));
  return p;
}

// Found and shown by the culling volume in the same way as Prop, so it needs the same tag and
// layer. The box is lower and narrower, to suit the cone.
Json ConeProp() {
  Json p = Object("Cone");
  SetTag(p, "CullingObject");
  SetLayer(p, "ObjectToHide");
  AddComponent(p, "BoxCollider", BoxTrigger(0.6f, 0.8f, 0.6f, 0, 0.4f, 0));
  AddComponent(p, "MeshRenderer", Look("Cone", Colour(1.0f, 0.45f, 0.1f), {{"castShadow", true}}));
  return p;
}

// Uses the scenery tag and layer too, but they sit on the root alone; the blades are plain
// children without a collider.
Json Windmill() {
  Json w = Object("Windmill");
  SetTag(w, "CullingObject");
  SetLayer(w, "ObjectToHide");
  AddComponent(w, "BoxCollider", BoxTrigger(1, 3, 1, 0, 1.5f, 0));
  AddComponent(
      w, "MeshRenderer",
      Look("Cylinder", Colour(0.95f, 0.95f, 0.9f),
           {{"offset", Vec(0, 1.5f, 0)}, {"scale", Vec(0.7f, 3, 0.7f)}, {"castShadow", true}}));
  // Four sails on two crossed spars round a hub, turning together: it reads
  // as a windmill at a distance, where a single spar looked like a stick.
  Json blades = Object("Blades");
  // Set at the top of the tower and 0.6 in front of it, so the sails turn clear of the wall. They
  // reach 1.7 from the hub, which puts the lowest tip at 1.3 above the ground.
  SetPosition(blades, 0, 3, -0.6f);
  AddComponent(blades, "Rotator", {{"speed", Vec(0, 0, 90)}});
  AddComponent(blades, "MeshRenderer",
               Look("Sphere", Colour(0.35f, 0.3f, 0.28f), {{"scale", Vec(0.5f, 0.5f, 0.3f)}}));
  const char* spars[] = {"SparAcross", "SparUp"};
  for (int i = 0; i < 2; ++i) {
    Json spar = Object(spars[i]);
    // The two spars swap width and height: 3.4 by 0.42 lies across, 0.42 by 3.4 stands upright.
    const float wide = i == 0 ? 3.4f : 0.42f, tall = i == 0 ? 0.42f : 3.4f;
    AddComponent(spar, "MeshRenderer",
                 Look("Cube", Colour(0.85f, 0.3f, 0.25f), {{"scale", Vec(wide, tall, 0.08f)}}));
    AddChild(blades, spar);
  }
  AddChild(w, blades);
  return w;
}

// Only a mesh, with no collider: a segment is there to be seen, and nothing can touch it.
Json TrackSegment() {
  Json t = Object("TrackSegment");
  AddComponent(t, "MeshRenderer", Look("TrackSegment", Colour(0.88f, 0.86f, 0.98f)));
  return t;
}

// The end of the track: the area the progress bar runs to, and the
// staircase the tower climbs, kept inactive until the win places it.
Json FinishArea() {
  Json f = Object("FinishArea");
  SetLayer(f, "Character");
  AddComponent(f, "BoxCollider", BoxTrigger(2 * kTrackHalfWidth, 2, 2, 0, 1, 1));
  AddComponent(f, "StairController", {{"trans", "Stairs"}});
  Json stairs = Object("Stairs");
  SetActive(stairs, false);
  // Counts from 1, so the first step is already one rise up and one depth in, and the names run
  // from "Step 1".
  for (int k = 1; k <= kStairSteps; ++k) {
    Json step = Object("Step " + std::to_string(k));
    SetLayer(step, "Character");
    const float top = k * kStepRise;
    SetPosition(step, 0, top, k * kStepDepth);
    // From below the ground up to just under the step's top: a member whose
    // feet are below that top runs into it.
    const float height = top + 0.5f - 0.05f;
    // Positions are relative to the step's top. The box's upper face is 0.05 below it, and its
    // lower face comes out at -0.5 in the staircase's space for each step, however high. With its
    // centre half a depth ahead, each box ends where the next begins, leaving no gap to slip
    // through.
    AddComponent(
        step, "BoxCollider",
        BoxTrigger(kStepWidth, height, kStepDepth, 0, -0.05f - height / 2, kStepDepth / 2));
    AddComponent(step, "StairObj");
    static const float kRainbow[6][3] = {{1.0f, 0.3f, 0.3f},  {1.0f, 0.65f, 0.2f},
                                         {1.0f, 0.9f, 0.25f}, {0.35f, 0.85f, 0.4f},
                                         {0.3f, 0.6f, 1.0f},  {0.65f, 0.4f, 0.95f}};
    // The six colours repeat: step 6 takes the last one and step 7 the first again.
    const float* c = kRainbow[(k - 1) % 6];
    // Dividing by 4 fits a mesh 4 units wide to the step's width; only the width is stretched.
    AddComponent(
        step, "MeshRenderer",
        Look("StairStep", Colour(c[0], c[1], c[2]), {{"scale", Vec(kStepWidth / 4.0f, 1, 1)}}));
    AddChild(stairs, step);
  }
  AddChild(f, stairs);
  Json arch = Object("Arch");
  SetPosition(arch, 0, 0, 1);
  // The arch's stretch is a renderer field, so the star hanging under it is not distorted.
  AddComponent(arch, "MeshRenderer",
               Look("GateFrame", Colour(1.0f, 0.82f, 0.2f), {{"scale", Vec(2.8f, 1.5f, 1)}}));
  Json star = Object("Star");
  SetPosition(star, 0, 4.6f, 0);
  AddComponent(star, "Rotator", {{"speed", Vec(0, 120, 0)}});
  AddComponent(
      star, "MeshRenderer",
      Look("Cube", Colour(1.0f, 0.85f, 0.2f),
           {{"emission", 0.6f}, {"scale", Vec(0.6f, 0.6f, 0.6f)}, {"rotation", Vec(45, 0, 45)}}));
  AddChild(arch, star);
  AddChild(f, arch);
  return f;
}

}  // namespace

// Gives a member's offset from the crowd's centre, filling rows from the front to the back. The
// number of columns depends on the size of the crowd, so when the count changes, the slots of
// members already there can change too. The index starts at 0.
GridSlot CrowdGridSlot(int index, int count) {
  // About as many columns as rows: the root is cut down, so 10 members give 3 columns. From 81
  // members on two columns are taken off, making the crowd longer and narrower: 80 members stand 8
  // across, 81 stand 7 and 100 stand 8.
  int col = static_cast<int>(std::sqrt(static_cast<double>(count)));
  if (col >= 9) col -= 2;
  // An empty crowd would give 0 columns, and the remainder and division below would then divide by
  // zero.
  if (col < 1) col = 1;
  const int i = index % col;
  const int r = index / col;
  const float d = kMemberSpacing;
  // Odd rows are shifted sideways by 0.2, so members stand in the gaps of the row ahead, and rows
  // are only half a spacing apart. With 10 members, index 4 is column 1 of row 1: the first value
  // is -1.5d + 0.2 + d = -0.5d + 0.2 and the second is -0.5d.
  return {-(static_cast<float>(col) * d) / 2.0f + static_cast<float>(r % 2) * 0.2f +
              static_cast<float>(i) * d,
          -(static_cast<float>(r) * d) / 2.0f};
}

// Builds the whole set afresh on each call. A name here is the one Instance uses to refer to a
// prefab, and it equals the name of the tree's root object, so a rename has to be made in all
// these places. Prefabs that others are built from stand before their users, for example Enemy
// before EnemyBrute, and EnemyGroup and Boss before BossGroup. A new builder has no effect until
// it is listed here.
std::vector<PrefabFile> BuildPrefabs() {
  return {
      {"CrowdMember", CrowdMember()},
      {"Bullet", Bullet()},
      {"BloodEffect", BloodEffect()},
      {"RunPool", RunPool()},
      {"Crowd", Crowd()},
      {"GatePair", GatePair()},
      {"ActionGate", ActionGate()},
      {"Enemy", Enemy()},
      {"EnemyBrute", EnemyBrute()},
      {"EnemyGroup", EnemyGroup()},
      {"Boss", Boss()},
      {"BossGroup", BossGroup()},
      {"SpikedPillar", SpikedPillar()},
      {"Hammer", Hammer()},
      {"Mover", Mover()},
      {"SpikeWall", SpikeWall()},
      {"Door", Door()},
      {"ActionTrigger", ActionTrigger()},
      {"Coin", Coin()},
      {"Prop", Prop()},
      {"Cone", ConeProp()},
      {"Windmill", Windmill()},
      {"TrackSegment", TrackSegment()},
      {"FinishArea", FinishArea()},
  };
}

}  // namespace tov::levelgen
