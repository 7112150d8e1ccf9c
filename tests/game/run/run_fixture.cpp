/*
 * Builds small playable levels in code for the run tests: a crowd, the pool and templates it draws
 * on, gates, enemy groups and a boss. BuildLevel comes first, because it sets the pointers that
 * the crowd helpers in the header read; the Add functions then place obstacles in the same world.
 * The builders create a root object, fill in components and links, and call FinishBuilding on the
 * root last, when the links are in place. The touch helpers change the shared input state and then
 * step one frame.
 */
#include "tests/game/run/run_fixture.h"

#include "engine/anim/animator.h"
#include "engine/anim/baked_animation.h"
#include "engine/core/log.h"
#include "engine/particles/particle_system.h"
#include "game/run/anim_enemy_event_component.h"
#include "game/run/anim_event_component.h"
#include "game/run/bullet.h"
#include "game/run/character_anim_event.h"
#include "game/run/enemy_weapon.h"
#include "game/run/run_layers.h"
#include "tests/game/run/test_tint.h"

namespace tov::test {
namespace {

BakedClip Clip(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
  BakedClip c;
  c.name = std::move(name);
  c.length = length;
  c.loop = loop;
  c.events = std::move(events);
  return c;
}

// A short one-shot effect that stays silent until something plays it, since playOnAwake and loop
// are both off. A test can therefore take isPlaying() as proof that the game started it. The
// caller finishes the tree it hangs in.
ParticleSystem* MakeBurst(World& world, const std::string& name, Transform* parent) {
  GameObject* go = world.CreateForBuilding(name, parent);
  auto* p = go->AddComponent<ParticleSystem>();
  p->main.playOnAwake = false;
  p->main.loop = false;
  p->main.duration = 0.2f;
  return p;
}

// Each state shares its name with one trigger and can be entered from any state, so setting Attack
// moves the boss there whatever it was doing.
AnimatorControllerPtr BossController() {
  AnimatorController c;
  for (const char* trigger : {"Idle", "Run", "Attack", "Dead"})
    c.parameters.push_back({trigger, AnimatorParameterType::Trigger});
  c.states.push_back({"Idle", 1.0f, true, 1.0f, {}, {}});
  c.states.push_back({"Run", 1.0f, true, 1.0f, {}, {}});
  // DealingDmg at 0.6 comes ahead of EndAttack at 1.0, so one swing signals its blow before it
  // signals its end.
  c.states.push_back(
      {"Attack", 1.0f, false, 1.0f, {{0.6f, "DealingDmg"}, {1.0f, "EndAttack"}}, {}});
  c.states.push_back({"Dead", 1.0f, false, 1.0f, {}, {}});
  // The trigger name doubles as the target state, so a new state needs the same name in this list
  // and in the trigger list above, or no transition leads to it.
  for (const char* to : {"Idle", "Run", "Attack", "Dead"}) {
    AnimatorTransition t;
    t.from = std::string(AnimatorController::kAnyState);
    t.to = to;
    t.conditions.push_back({to, ConditionMode::If, 0.0f});
    c.transitions.push_back(t);
  }
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this function
  // must return the controller. An error fails the test with its message, but the test goes on.
  std::string error;
  AnimatorControllerPtr ptr = MakeAnimatorController(c, &error);
  EXPECT_TRUE(error.empty()) << error;
  return ptr;
}

}  // namespace

// Clearing the log memory lets Log::Contains find only lines written during this test. A derived
// fixture that overrides SetUp has to call this one first.
void RunFixture::SetUp() {
  Log::ClearMemory();
  Vibration::SetHaptics(&haptics);
}

// The recorder is a member and dies with the fixture, while the Vibration setting is global, so
// its address must be withdrawn here or it would be left dangling.
void RunFixture::TearDown() {
  Vibration::SetHaptics(nullptr);
}

// Builds one crowd member as a tree: physics and PlayerCharacter on the root, a blocker child, and
// Body/Model carrying the animation and the muzzle. It does not call FinishBuilding; the caller
// does that for the whole template tree.
GameObject* RunFixture::MakeMemberTemplate(Transform* parent) {
  GameObject* m = world.CreateForBuilding("MemberTemplate", parent);
  m->tag = "Character";
  m->SetLayer(RunLayers::Get(RunLayers::kCharacter));
  auto* body = m->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  auto* col = m->AddComponent<CapsuleCollider>();
  col->radius = 0.1f;
  col->height = 1.0f;
  // Height 1 centred at y 0.5 spans y 0 to 1, which puts the member's origin at its feet.
  col->center = {0.0f, 0.5f, 0.0f};
  auto* pc = m->AddComponent<PlayerCharacter>();

  GameObject* blocker = world.CreateForBuilding("Blocker", m->transform());
  blocker->SetLayer(RunLayers::Get(RunLayers::kCharacter));
  auto* blockCol = blocker->AddComponent<SphereCollider>();
  blockCol->radius = 0.1f;
  blockCol->center = {0.0f, 0.5f, 0.0f};

  GameObject* rig = world.CreateForBuilding("Body", m->transform());
  GameObject* model = world.CreateForBuilding("Model", rig->transform());
  auto* anim = model->AddComponent<BakedAnimation>();
  // Keep the order run, shoot, idle, which the scene data test uses as well. The Shoot event comes
  // 0.1 s into a 0.5 s clip.
  anim->SetClips({Clip("run", 0.8f, true), Clip("shoot", 0.5f, false, {{0.1f, "Shoot"}}),
                  Clip("idle", 1.0f, true)});
  GameObject* muzzle = world.CreateForBuilding("Muzzle", model->transform());
  muzzle->transform()->SetLocalPosition({0.0f, 0.5f, 0.3f});
  auto* events = model->AddComponent<AnimEventComponent>();
  events->playerCharacter.Reset(pc);
  events->toTrans = muzzle->transform();
  model->AddComponent<CharacterAnimEvent>();

  pc->trans = m->transform();
  pc->rb.Reset(body);
  pc->characterCol.Reset(col);
  pc->characterBlockerCol.Reset(blockCol);
  pc->anim.Reset(anim);
  return m;
}

GameObject* RunFixture::MakeBulletTemplate(Transform* parent) {
  GameObject* b = world.CreateForBuilding("BulletTemplate", parent);
  b->SetLayer(RunLayers::Get(RunLayers::kBullet));
  auto* body = b->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  auto* col = b->AddComponent<SphereCollider>();
  // As a trigger the bullet reports overlaps without pushing what it hits.
  col->isTrigger = true;
  col->radius = 0.05f;
  auto* bullet = b->AddComponent<Bullet>();
  bullet->rb.Reset(body);
  bullet->trans = b->transform();
  return b;
}

// Works in order of dependency: the controller with its map, the templates, the pool that refers
// to them, then the crowd, whose first members are copies of the member template. Without a game
// controller the pointers game, manager and map stay null, so such a test must not use them.
void RunFixture::BuildLevel(const LevelOptions& options) {
  RunLayers::ApplyCollisionMatrix();

  if (options.withGameController) {
    GameObject* flow = world.CreateForBuilding("GameController", nullptr);
    game = flow->AddComponent<GameController>();
    GameObject* levels = world.CreateForBuilding("LevelManager", flow->transform());
    manager = levels->AddComponent<LevelManager>();
    GameObject* mapRoot = world.CreateForBuilding("Level 1", levels->transform());
    map = mapRoot->AddComponent<TangloLevelMap>();
    game->levelManager.Reset(manager);
    manager->selectedLevelMap.Reset(map);
    game->isPlaying = true;
    world.FinishBuilding(flow);
  }

  templates = world.CreateForBuilding("Templates", nullptr);
  // Switched off before it has children, so the templates are inactive in the hierarchy from the
  // moment they are made and serve only as sources for copies.
  templates->SetActive(false);
  memberTemplate = MakeMemberTemplate(templates->transform());
  bulletTemplate = MakeBulletTemplate(templates->transform());
  world.FinishBuilding(templates);

  GameObject* poolGo = world.CreateForBuilding("Pool", nullptr);
  GameObject* spareMembers = world.CreateForBuilding("Members", poolGo->transform());
  GameObject* spareBullets = world.CreateForBuilding("Bullets", poolGo->transform());
  // There is one blood object for members and one for enemies, not one per victim, so two deaths
  // in the same frame share it.
  auto makeBlood = [&](const char* name) {
    GameObject* go = world.CreateForBuilding(name, poolGo->transform());
    auto* fx = go->AddComponent<ObjectAutoHide>();
    fx->particles.emplace_back(MakeBurst(world, "Particles", go->transform()));
    return fx;
  };
  memberBlood = makeBlood("BloodMember");
  enemyBlood = makeBlood("BloodEnemy");
  pool = poolGo->AddComponent<CharacterPooling>();
  pool->trans = spareMembers->transform();
  pool->listBulletTrans = spareBullets->transform();
  // The order counts: the members' effect is entry 0 and the enemies' is entry 1, as in the scene
  // data.
  pool->FX_blood = {Ref<ObjectAutoHide>(memberBlood), Ref<ObjectAutoHide>(enemyBlood)};
  pool->characterTemp.Reset(memberTemplate);
  pool->bulletTemp.Reset(bulletTemplate);
  pool->num = options.poolSize;
  world.FinishBuilding(poolGo);

  GameObject* crowdGo = world.CreateForBuilding("Crowd", nullptr);
  auto* body = crowdGo->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  crowd = crowdGo->AddComponent<PlayerController>();
  GameObject* container = world.CreateForBuilding("Container", crowdGo->transform());
  crowd->rb.Reset(body);
  crowd->listTrans = container->transform();
  // Members stand 0.25 apart on x, so three of them are at 0, 0.25 and 0.5. The debug test looks
  // for the name Start0 in the log. With members at 0 the crowd starts empty and Member(0) is out
  // of range.
  for (int i = 0; i < options.members; ++i) {
    GameObject* m = world.Instantiate(memberTemplate, container->transform());
    m->name = "Start" + std::to_string(i);
    m->transform()->SetLocalPosition({0.25f * static_cast<float>(i), 0.0f, 0.0f});
    crowd->listCharacters.emplace_back(m->GetComponent<PlayerCharacter>());
  }
  world.FinishBuilding(crowdGo);
  Step();
}

// The gate and its options point at each other, and both directions are linked before the root is
// finished. With the default width 8 the boxes are centred at x -4 and 4, so they cover -8 to 0
// and 0 to 8 and meet at x 0 without a gap.
Gate* RunFixture::AddGate(const GateDesc& desc) {
  GameObject* go = world.CreateForBuilding("Gate", nullptr);
  go->transform()->SetPosition({0.0f, 0.0f, desc.z});
  Gate* gate = go->AddComponent<Gate>();
  gate->isFirst = desc.isFirst;
  gate->increaseFont = "Increase";
  gate->decreaseFont = "Decrease";
  gate->deactiveFont = "Spent";
  gate->increaseColor = {0, 0, 1, 1};
  gate->decreaseColor = {1, 0, 0, 1};
  gate->increaseEffColor = {0, 1, 1, 1};
  gate->decreaseEffColor = {1, 1, 0, 1};
  gate->deactiveColor = {0.5f, 0.5f, 0.5f, 1};
  auto option = [&](const char* name, float x, GateOperation op, int value) {
    GameObject* o = world.CreateForBuilding(name, go->transform());
    o->transform()->SetLocalPosition({x, 0.5f, 0.0f});
    auto* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {desc.width, 2.0f, 0.2f};
    auto* opt = o->AddComponent<GateOption>();
    opt->gate.Reset(gate);
    opt->op = op;
    opt->value = value;
    GameObject* label = world.CreateForBuilding("Label", o->transform());
    label->SetActive(desc.isFirst);
    opt->text.Reset(label->AddComponent<Text>());
    opt->par.Reset(MakeBurst(world, "Par", o->transform()));
    opt->effectPar.Reset(MakeBurst(world, "EffectPar", o->transform()));
    return opt;
  };
  gate->opl.Reset(option("Left", -desc.width / 2.0f, desc.opl, desc.valuel));
  gate->opr.Reset(option("Right", desc.width / 2.0f, desc.opr, desc.valuer));
  world.FinishBuilding(go);
  return gate;
}

// The listEnemy order follows the descriptions, so listEnemy[1] is the enemy described by
// enemies[1]. An empty list gives a group with only its trigger box.
EnemyPoint* RunFixture::AddEnemyGroup(glm::vec3 position, const std::vector<EnemyDesc>& enemies,
                                      bool isEnd, glm::vec3 triggerSize) {
  GameObject* go = world.CreateForBuilding("Enemies", nullptr);
  go->transform()->SetPosition(position);
  auto* box = go->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = triggerSize;
  auto* point = go->AddComponent<EnemyPoint>();
  point->isEnd = isEnd;
  int n = 0;
  for (const EnemyDesc& desc : enemies) {
    GameObject* e = world.CreateForBuilding("Enemy" + std::to_string(n++), go->transform());
    e->tag = "Enemy";
    e->SetLayer(RunLayers::Get(RunLayers::kEnemy));
    e->transform()->SetLocalPosition(desc.offset);
    // Turned round to face a crowd coming from smaller z. What lies ahead of the enemy in local +z
    // is therefore at smaller world z.
    e->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    auto* body = e->AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* col = e->AddComponent<CapsuleCollider>();
    col->radius = 0.2f;
    col->height = 1.0f;
    col->center = {0.0f, 0.5f, 0.0f};
    auto* enemy = e->AddComponent<EnemyCharacter>();
    enemy->hp = desc.hp;
    enemy->rb.Reset(body);
    GameObject* model = world.CreateForBuilding("Model", e->transform());
    auto* anim = model->AddComponent<BakedAnimation>();
    // The order puts attack at place 1, idle at 3 and run at 4. The unused clips hold places 0 and
    // 2, so removing one would shift the others.
    anim->SetClips({Clip("unused", 1, true), Clip("attack", 0.5f, false), Clip("unused2", 1, true),
                    Clip("idle", 1, true), Clip("run", 0.6f, true)});
    auto* events = model->AddComponent<AnimEnemyEventComponent>();
    events->enemyCharacter.Reset(enemy);
    events->skinObj.Reset(model);
    enemy->anim.Reset(anim);
    enemy->animEvent.Reset(events);
    enemy->hitPar.Reset(MakeBurst(world, "Hit", e->transform()));
    if (desc.withTrigger) {
      GameObject* t = world.CreateForBuilding("Trigger", e->transform());
      auto* sphere = t->AddComponent<SphereCollider>();
      sphere->isTrigger = true;
      sphere->radius = 0.5f;
      // With radius 0.5 the sphere reaches from 0.1 to 1.1 ahead, so an enemy at world z 10 covers
      // z 9.9 down to 8.9.
      sphere->center = {0.0f, 0.5f, 0.6f};
      t->AddComponent<EnemyTrigger>()->e.Reset(enemy);
    }
    if (desc.withWeapon) {
      GameObject* w = world.CreateForBuilding("Weapon", e->transform());
      auto* weaponBox = w->AddComponent<BoxCollider>();
      weaponBox->isTrigger = true;
      weaponBox->size = {0.1f, 0.1f, 0.8f};
      weaponBox->center = {0.3f, 0.6f, 0.4f};
      GameObject* mesh = world.CreateForBuilding("WeaponMesh", w->transform());
      auto* weapon = w->AddComponent<EnemyWeapon>();
      weapon->ePar.Reset(enemy);
      weapon->meshGameObj.emplace_back(mesh);
    }
    point->listEnemy.emplace_back(enemy);
  }
  world.FinishBuilding(go);
  return point;
}

// The group's trigger box is at position and the boss stands 3 units behind it, so a call with z
// 40 puts the boss at z 43 and a crowd running up meets the trigger first. The group can be
// reached through boss->group().
BossCharacter* RunFixture::AddBoss(glm::vec3 position, int hp, bool isEnd, glm::vec3 reach) {
  GameObject* go = world.CreateForBuilding("BossGroup", nullptr);
  go->transform()->SetPosition(position);
  auto* box = go->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {10.0f, 2.0f, 1.0f};
  auto* point = go->AddComponent<EnemyPoint>();
  point->isEnd = isEnd;
  point->isBoss = true;

  GameObject* b = world.CreateForBuilding("Boss", go->transform());
  b->tag = "Enemy";
  b->SetLayer(RunLayers::Get(RunLayers::kEnemy));
  b->transform()->SetLocalPosition({0.0f, 0.0f, 3.0f});
  b->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  auto* body = b->AddComponent<Rigidbody>();
  body->useGravity = false;
  auto* col = b->AddComponent<CapsuleCollider>();
  col->radius = 0.5f;
  col->height = 2.0f;
  col->center = {0.0f, 1.0f, 0.0f};
  auto* boss = b->AddComponent<BossCharacter>();
  boss->hp = hp;
  boss->rb.Reset(body);
  auto* skin = b->AddComponent<BossSkin>();
  boss->skin.Reset(skin);

  GameObject* rig = world.CreateForBuilding("Rig", b->transform());
  auto* animator = rig->AddComponent<Animator>();
  animator->SetController(BossController());
  auto* events = rig->AddComponent<AnimEnemyEventComponent>();
  events->enemyCharacter.Reset(boss);
  GameObject* model = world.CreateForBuilding("Model", rig->transform());
  model->AddComponent<TestTint>();
  events->skinObj.Reset(model);
  boss->ani.Reset(animator);
  boss->animEvent.Reset(events);
  boss->hitPar.Reset(MakeBurst(world, "Hit", b->transform()));

  GameObject* reachGo = world.CreateForBuilding("Reach", b->transform());
  auto* reachBox = reachGo->AddComponent<BoxCollider>();
  reachBox->isTrigger = true;
  // The box takes a full size while reach holds half extents, hence the doubling. Centring it at
  // reach.z makes it begin at the boss's own position: with reach.z 1.5 it is 3 deep and covers
  // local z 0 to 3.
  reachBox->size = reach * 2.0f;
  reachBox->center = {0.0f, 1.0f, reach.z};
  auto* reachTrigger = reachGo->AddComponent<EnemyBossTrigger>();
  reachTrigger->e.Reset(boss);
  boss->eBossTrigger.Reset(reachTrigger);

  GameObject* barGo = world.CreateForBuilding("Bar", b->transform());
  barGo->transform()->SetLocalPosition({0.0f, 2.5f, 0.0f});
  barGo->AddComponent<TestTint>();
  GameObject* fill = world.CreateForBuilding("Fill", barGo->transform());
  fill->transform()->SetLocalScale({2.0f, 0.2f, 1.0f});
  auto* bar = barGo->AddComponent<BossHPBar>();
  bar->healthBar = fill->transform();
  bar->bar.Reset(barGo);
  boss->bossBar.Reset(bar);

  point->listEnemy.emplace_back(boss);
  world.FinishBuilding(go);
  return boss;
}

// The height is 500 here and in TouchMove, so a drag is purely horizontal. The step lets a frame
// see the press before the next change.
void RunFixture::TouchDown(float x) {
  Input::state()->BeginTouch(0, {x, 500.0f});
  Step();
}

// Finger 0 must already be down. Two calls give the game two separate moves in two frames, not one
// jump.
void RunFixture::TouchMove(float x) {
  Input::state()->MoveTouch(0, {x, 500.0f});
  Step();
}

void RunFixture::TouchUp() {
  Input::state()->EndTouch(0);
  Step();
}

// Asks for activeInHierarchy because the bullet template is switched off only through its parent,
// and it must not be counted.
int RunFixture::ActiveBullets() const {
  int n = 0;
  for (Bullet* b : world.FindObjectsOfType<Bullet>())
    n += b->gameObject()->activeInHierarchy() ? 1 : 0;
  return n;
}

}  // namespace tov::test
