// One frame of a crowd fight: members shooting pooled bullets at a charging
// enemy block, with the physics step, its contacts and every routine. Frames
// are 0.02 s, so each holds exactly one physics step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/baked_animation.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/levelflow/game_controller.h"
#include "game/run/anim_enemy_event_component.h"
#include "game/run/anim_event_component.h"
#include "game/run/bullet.h"
#include "game/run/character_pooling.h"
#include "game/run/enemy_character.h"
#include "game/run/enemy_point.h"
#include "game/run/player_controller.h"
#include "game/run/run_layers.h"

namespace tov {
namespace {

BakedClip Clip(const char* name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
  BakedClip c;
  c.name = name;
  c.length = length;
  c.loop = loop;
  c.events = std::move(events);
  return c;
}

// A level holding only what a fight needs: the controller with its tuning,
// the pool with its templates, the crowd and one enemy group.
struct FightLevel {
  World world;
  GameController* game = nullptr;
  CharacterPooling* pool = nullptr;
  PlayerController* crowd = nullptr;
  EnemyPoint* group = nullptr;

  // steady: both sides stand and nobody dies (a fixed load per frame);
  // otherwise the shipped tuning and enemies of `enemyHp`.
  FightLevel(int members, int enemies, bool steady = true, int enemyHp = 1000000) {
    Log::EnableStderr(false);
    RunLayers::ApplyCollisionMatrix();
    GameObject* flow = world.CreateForBuilding("GameController", nullptr);
    game = flow->AddComponent<GameController>();
    game->isPlaying = true;
    world.FinishBuilding(flow);
    // Steady: both sides move, but too little to ever meet: the fight's
    // cost without its end. The crowd waits at the start either way.
    const GameInfo shipped = game->gameInfo;
    game->gameInfo.runSpeed = 0.0f;
    if (steady) {
      game->gameInfo.runShootSpeed = 1e-5f;
      game->gameInfo.enemySpeed = 1e-5f;
    }

    GameObject* templates = world.CreateForBuilding("Templates", nullptr);
    templates->SetActive(false);
    GameObject* member = MemberTemplate(templates->transform());
    GameObject* bullet = BulletTemplate(templates->transform());
    world.FinishBuilding(templates);

    GameObject* poolGo = world.CreateForBuilding("Pool", nullptr);
    GameObject* spareMembers = world.CreateForBuilding("Members", poolGo->transform());
    GameObject* spareBullets = world.CreateForBuilding("Bullets", poolGo->transform());
    pool = poolGo->AddComponent<CharacterPooling>();
    pool->trans = spareMembers->transform();
    pool->listBulletTrans = spareBullets->transform();
    pool->characterTemp.Reset(member);
    pool->bulletTemp.Reset(bullet);
    pool->num = members;
    world.FinishBuilding(poolGo);

    GameObject* crowdGo = world.CreateForBuilding("Crowd", nullptr);
    auto* body = crowdGo->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    crowd = crowdGo->AddComponent<PlayerController>();
    GameObject* container = world.CreateForBuilding("Container", crowdGo->transform());
    crowd->rb.Reset(body);
    crowd->listTrans = container->transform();
    GameObject* first = world.Instantiate(member, container->transform());
    crowd->listCharacters.emplace_back(first->GetComponent<PlayerCharacter>());
    world.FinishBuilding(crowdGo);
    world.Step(0.02f);
    crowd->AddCharacterStart(members);
    crowd->StartGame();
    for (int i = 0; i < 30; ++i) world.Step(0.02f);  // the grid settles

    GameObject* groupGo = world.CreateForBuilding("Enemies", nullptr);
    groupGo->transform()->SetPosition({0, 0, 1.5f});
    group = groupGo->AddComponent<EnemyPoint>();
    const int columns = 20;
    for (int i = 0; i < enemies; ++i) {
      const glm::vec3 at(-0.45f * (columns - 1) / 2.0f + 0.45f * static_cast<float>(i % columns),
                         0.0f, 0.45f * static_cast<float>(i / columns));
      group->listEnemy.emplace_back(Enemy(groupGo->transform(), at, enemyHp));
    }
    world.FinishBuilding(groupGo);
    world.Step(0.02f);
    // Engage through the group's own contact handler, as the first member's touch does.
    group->OnTriggerEnter(crowd->listCharacters.front()->characterCol.get());
    if (!steady) {
      game->gameInfo.runSpeed = shipped.runSpeed;
      return;
    }
    for (int i = 0; i < 120; ++i) world.Step(0.02f);
  }

  GameObject* MemberTemplate(Transform* parent) {
    GameObject* m = world.CreateForBuilding("Member", parent);
    m->tag = "Character";
    m->SetLayer(RunLayers::Get(RunLayers::kCharacter));
    auto* body = m->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* col = m->AddComponent<CapsuleCollider>();
    col->radius = 0.1f;
    col->height = 1.0f;
    col->center = {0, 0.5f, 0};
    auto* pc = m->AddComponent<PlayerCharacter>();
    GameObject* blocker = world.CreateForBuilding("Blocker", m->transform());
    blocker->SetLayer(RunLayers::Get(RunLayers::kCharacter));
    auto* blockCol = blocker->AddComponent<SphereCollider>();
    blockCol->radius = 0.1f;
    blockCol->center = {0, 0.5f, 0};
    GameObject* rig = world.CreateForBuilding("Body", m->transform());
    GameObject* model = world.CreateForBuilding("Model", rig->transform());
    auto* anim = model->AddComponent<BakedAnimation>();
    anim->SetClips({Clip("run", 0.8f, true), Clip("shoot", 0.5f, false, {{0.1f, "Shoot"}}),
                    Clip("idle", 1.0f, true)});
    GameObject* muzzle = world.CreateForBuilding("Muzzle", model->transform());
    muzzle->transform()->SetLocalPosition({0, 0.5f, 0.3f});
    auto* events = model->AddComponent<AnimEventComponent>();
    events->playerCharacter.Reset(pc);
    events->toTrans = muzzle->transform();
    pc->rb.Reset(body);
    pc->characterCol.Reset(col);
    pc->characterBlockerCol.Reset(blockCol);
    pc->anim.Reset(anim);
    return m;
  }

  GameObject* BulletTemplate(Transform* parent) {
    GameObject* b = world.CreateForBuilding("Bullet", parent);
    b->SetLayer(RunLayers::Get(RunLayers::kBullet));
    auto* body = b->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* col = b->AddComponent<SphereCollider>();
    col->isTrigger = true;
    col->radius = 0.05f;
    b->AddComponent<Bullet>()->rb.Reset(body);
    return b;
  }

  EnemyCharacter* Enemy(Transform* parent, glm::vec3 at, int hp) {
    GameObject* e = world.CreateForBuilding("Enemy", parent);
    e->tag = "Enemy";
    e->SetLayer(RunLayers::Get(RunLayers::kEnemy));
    e->transform()->SetLocalPosition(at);
    auto* body = e->AddComponent<Rigidbody>();
    body->useGravity = false;
    auto* col = e->AddComponent<CapsuleCollider>();
    col->radius = 0.2f;
    col->height = 1.0f;
    col->center = {0, 0.5f, 0};
    auto* enemy = e->AddComponent<EnemyCharacter>();
    enemy->hp = hp;
    enemy->rb.Reset(body);
    GameObject* model = world.CreateForBuilding("Model", e->transform());
    auto* anim = model->AddComponent<BakedAnimation>();
    anim->SetClips({Clip("a", 1, true), Clip("attack", 0.5f, false), Clip("b", 1, true),
                    Clip("idle", 1, true), Clip("run", 0.6f, true)});
    auto* events = model->AddComponent<AnimEnemyEventComponent>();
    events->enemyCharacter.Reset(enemy);
    events->skinObj.Reset(model);
    enemy->anim.Reset(anim);
    enemy->animEvent.Reset(events);
    return enemy;
  }

  int BulletsInFlight() const {
    return pool->bulletCount - static_cast<int>(pool->listBullets.size());
  }
};

void BM_RunFightFrame(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const int enemies = static_cast<int>(state.range(1));
  FightLevel level(members, enemies);
  double bullets = 0;
  int shooting = 0;
  for (auto& m : level.crowd->listCharacters) shooting += m->_isAttack ? 1 : 0;
  for (auto _ : state) {
    level.world.Step(0.02f);
    bullets += level.BulletsInFlight();
  }
  state.counters["members"] = static_cast<double>(level.crowd->listCharacters.size());
  state.counters["enemies"] = static_cast<double>(level.crowd->listWaitingEnemies.size());
  state.counters["shooting"] = shooting;
  state.counters["bullets_in_flight"] = bullets / static_cast<double>(state.iterations());
  // Time of one frame divided by the crowd size.
  state.counters["per_member"] = benchmark::Counter(
      static_cast<double>(members),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunFightFrame)
    ->Args({500, 300})
    ->Args({1000, 300})
    ->Args({2000, 300})
    ->Args({5000, 300})
    ->Unit(benchmark::kMicrosecond);
// The same frames, always 50 of them after the same set-up, for instruction
// counts under callgrind that compare build with build (the timed runs pick
// their own number of frames).
BENCHMARK(BM_RunFightFrame)
    ->Name("BM_RunFightFrameFixed")
    ->Args({500, 300})
    ->Args({5000, 300})
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);

// A whole fight with the shipped tuning (enemies of hp 3 charging, members
// shooting and trading one for one) from engagement to the last enemy's
// death. frame_us is the time of one frame averaged over the fight (the
// reported iteration time also holds building the level).
void BM_RunFightToTheEnd(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  const int enemies = static_cast<int>(state.range(1));
  int64_t frames = 0;
  double survivors = 0, seconds = 0;
  for (auto _ : state) {
    auto level = std::make_unique<FightLevel>(members, enemies, false, 3);
    const auto start = std::chrono::steady_clock::now();
    int n = 0;
    while (!level->crowd->listWaitingEnemies.empty() && !level->crowd->listCharacters.empty() &&
           n < 3000) {
      level->world.Step(0.02f);
      ++n;
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += n;
    survivors += static_cast<double>(level->crowd->listCharacters.size());
  }
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["survivors"] = survivors / static_cast<double>(state.iterations());
  state.counters["frame_us"] = seconds * 1e6 / static_cast<double>(frames);
}
BENCHMARK(BM_RunFightToTheEnd)->Args({500, 300})->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace tov

BENCHMARK_MAIN();
