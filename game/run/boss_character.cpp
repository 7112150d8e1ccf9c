/*
 * Drives a boss from choosing a target to dying. Check picks the nearest player character and
 * starts Charge, which turns the boss towards it frame by frame while FixedUpdate moves the body
 * along dir. Attack halts that movement, DeadlingDmg strikes the player characters in reach, and
 * EndAttacking lets the boss go on. When the target no longer lives, Charge hands back to Check,
 * which starts a new Charge or idles. These methods coordinate through _isDead, _isAttacking and
 * _isMoving.
 */
#include "game/run/boss_character.h"

#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "game/feedback/sound_manager.h"
#include "game/run/anim_enemy_event_component.h"
#include "game/run/enemy_boss_trigger.h"
#include "game/run/enemy_character.h"
#include "game/run/enemy_point.h"
#include "game/run/enemy_trigger.h"
#include "game/run/player_controller.h"
#include "game/run/run_context.h"
#include "game/run/run_layers.h"

namespace tov {
namespace {
const glm::vec4 kDeadColour(103.0f / 255.0f, 74.0f / 255.0f, 74.0f / 255.0f, 1.0f);
}  // namespace

// Looked up on the direct parent at each call; null when the boss has no parent or the parent has
// no EnemyPoint.
EnemyPoint* BossCharacter::group() const {
  Transform* parent = transform()->parent();
  return parent ? parent->gameObject()->GetComponent<EnemyPoint>() : nullptr;
}

void BossCharacter::Start() {
  if (!isInit) {
    trans = transform();
    isInit = true;
  }
  if (transform()->position().z > kHideBeyondZ)
    if (AnimEnemyEventComponent* events = animEvent.get()) events->Hide();
}

void BossCharacter::SetUp() {
  if (BossSkin* s = skin.get()) s->Setup();
  // The bar takes the present hp as its full value, so hp must be set before SetUp runs.
  if (BossHPBar* b = bossBar.get()) b->SetUp(hp);
}

void BossCharacter::Idle() {
  if (Animator* a = ani.get()) a->SetTrigger("Idle");
}

void BossCharacter::Move() {
  if (Animator* a = ani.get()) a->SetTrigger("Run");
}

void BossCharacter::Attack() {
  if (_isDead) return;
  _isMoving = false;
  _isAttacking = true;
  if (Animator* a = ani.get()) a->SetTrigger("Attack");
}

void BossCharacter::RearmTriggers() {
  if (EnemyBossTrigger* reach = eBossTrigger.get()) reach->SetUp();
  if (EnemyTrigger* front = eTrigger.get()) front->SetUp();
}

void BossCharacter::EndAttacking() {
  _isAttacking = false;
  if (EnemyTrigger* front = eTrigger.get()) front->SetUp();
  if (EnemyBossTrigger* reach = eBossTrigger.get()) reach->SetUp();
  _isMoving = true;
}

void BossCharacter::DeadlingDmg() {
  EnemyBossTrigger* reach = eBossTrigger.get();
  if (!reach) return;
  // Loops over a copy, so a change to reach->lists during the Dead calls cannot invalidate the
  // iteration.
  std::vector<Ref<PlayerCharacter>> inside = reach->lists;
  for (auto& m : inside)
    if (m && !m->_isDead) m->Dead(DeathCause::boss);
  reach->ClearLists();
}

void BossCharacter::Check() {
  // A living target is kept, so repeated calls neither switch targets nor start a second Charge.
  if (IsLiving(currentCharacter.get())) return;
  currentCharacter.Reset();
  PlayerCharacter* target = NearestMember(transform()->position());
  if (target) {
    currentCharacter.Reset(target);
    StartCoroutine(Charge(), "Charge");
  } else {
    Idle();
  }
}

Routine BossCharacter::Charge() {
  _isAttacking = false;
  _isMoving = true;
  Move();
  RearmTriggers();
  while (true) {
    Character* target = currentCharacter.get();
    if (!IsLiving(target)) {
      // Cleared before Check, because the Charge that Check may start sets it to true again.
      _isMoving = false;
      Check();
      co_return;
    }
    // This runs during a strike too and undoes the false set by Attack, so it is _isAttacking that
    // keeps FixedUpdate from moving the boss then.
    _isMoving = true;
    TurnTowards(transform(), *target, dir);
    co_await NextFrame();
  }
}

void BossCharacter::FixedUpdate() {
  if (_isDead || _isAttacking || !_isMoving) return;
  Rigidbody* body = rb.get();
  if (!body) return;
  // No frame time is applied: with a unit dir, enemySpeed is the distance covered per physics
  // step.
  body->MovePosition(body->position() + dir * Tuning().enemySpeed);
}

void BossCharacter::DeadByGun(glm::vec3 pos) {
  hp -= 1;
  if (BossHPBar* b = bossBar.get()) b->UpdateHp(hp);
  // The limit is 2, not 0: from hp 5, three shots leave 4, 3 and 2 and return here, and the fourth
  // leaves 1 and goes on to Dead.
  if (hp >= 2) return;
  Dead(DeathCause::bullet);
  if (ParticleSystem* burst = hitPar.get()) {
    burst->transform()->SetPosition(pos);
    burst->Play();
  }
}

void BossCharacter::Dead() {
  if (_isDead) return;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->DieSfx();
  _isDead = true;
  gameObject()->SetLayer(RunLayers::Get(RunLayers::kEnemyDie));
  if (EnemyTrigger* front = eTrigger.get()) front->Deactive();
  if (EnemyBossTrigger* reach = eBossTrigger.get()) reach->Deactive();
  // The name must match the one Check passes to StartCoroutine.
  StopCoroutine("Charge");
  Animator* a = ani.get();
  if (a) {
    // Clears pending triggers so that they cannot compete with the Dead trigger set below.
    a->ResetTrigger("Run");
    a->ResetTrigger("Attack");
  }
  if (Collider* own = GetComponent<Collider>()) own->SetEnabled(false);
  if (a && a->transform()->childCount() > 0)
    Tweens::Colour(a->transform()->GetChild(0)->gameObject(), kDeadColour, 0.3f);
  // The boss leaves its group and the crowd's waiting list before EndFightIfCleared, so that call
  // runs with this boss already removed.
  if (EnemyPoint* g = group()) g->RemoveEnemy(this);
  PlayerController* crowd = PlayerController::Instance.get();
  if (crowd) crowd->RemoveWaitingEnemy(this);
  if (a) a->SetTrigger("Dead");
  if (BossHPBar* b = bossBar.get()) b->HidBar();
  EnemyPoint::EndFightIfCleared();
}

void BossCharacter::Reflect(TypeBuilder<BossCharacter>& t) {
  t.Base<Character>()
      .Field("hp", &BossCharacter::hp)
      .Min(1)
      .Field("animEvent", &BossCharacter::animEvent)
      .Field("skin", &BossCharacter::skin)
      .Field("bossBar", &BossCharacter::bossBar)
      .Field("hitPar", &BossCharacter::hitPar)
      .Field("eTrigger", &BossCharacter::eTrigger)
      .Field("eBossTrigger", &BossCharacter::eBossTrigger)
      .Method("Idle", &BossCharacter::Idle)
      .Method("Move", &BossCharacter::Move)
      .Method("Attack", &BossCharacter::Attack)
      .Method("EndAttacking", &BossCharacter::EndAttacking)
      .Method("DeadlingDmg", &BossCharacter::DeadlingDmg)
      .Method("Check", &BossCharacter::Check)
      .Method("Dead", &BossCharacter::Dead);
}

TOV_REGISTER_COMPONENT(BossCharacter)

}  // namespace tov
