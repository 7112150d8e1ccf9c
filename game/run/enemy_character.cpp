/*
 * Runs one enemy from idle through its charge to its death. Check() picks a target and starts
 * Charge(), which turns towards it each frame and stores dir; FixedUpdate() moves the body along
 * dir while _isMoving is set. Once the target is dead, Charge() goes back to Check() for another.
 * Collisions and bullets both lead to Dead(), which takes the enemy off its group's list and the
 * crowd's before testing whether the fight is over.
 */
#include "game/run/enemy_character.h"

#include <limits>

#include "engine/physics/collider.h"
#include "engine/tween/tween.h"
#include "game/feedback/sound_manager.h"
#include "game/run/anim_enemy_event_component.h"
#include "game/run/character_pooling.h"
#include "game/run/enemy_point.h"
#include "game/run/player_controller.h"
#include "game/run/run_context.h"
#include "game/run/run_layers.h"

namespace tov {

PlayerCharacter* NearestMember(const glm::vec3& from) {
  PlayerController* crowd = PlayerController::Instance.get();
  if (!crowd) return nullptr;
  PlayerCharacter* best = nullptr;
  // Starting at infinity lets the first member found become the best so far. Squared distances
  // give the same order as real ones without a square root.
  float bestD2 = std::numeric_limits<float>::infinity();
  for (auto& ref : crowd->listCharacters) {
    PlayerCharacter* m = ref.get();
    if (!m) continue;
    const glm::vec3 d = m->transform()->position() - from;
    const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
    if (d2 < bestD2) {
      bestD2 = d2;
      best = m;
    }
  }
  return best;
}

// Looks only at the direct parent, so an enemy nested deeper would have no group.
EnemyPoint* EnemyCharacter::group() const {
  Transform* parent = transform()->parent();
  return parent ? parent->gameObject()->GetComponent<EnemyPoint>() : nullptr;
}

void EnemyCharacter::OnEnable() {
  Idle();
}

void EnemyCharacter::Start() {
  if (!isInit) {
    trans = transform();
    isInit = true;
  }
  // Enemies starting far down the track are hidden until Charge() shows them: one at z 30 is
  // hidden, one at exactly 24 is not.
  if (transform()->position().z > kHideBeyondZ)
    if (AnimEnemyEventComponent* events = animEvent.get()) events->Hide();
}

void EnemyCharacter::SetUp() {
  EnemyPoint* g = group();
  BakedAnimation* own = anim.get();
  if (!g || !own) return;
  BakedAnimation* prototype = g->GetPro();
  // The group's first enemy owns the prototype, so it must not be set as its own.
  if (prototype && prototype != own) own->SetPrototype(prototype);
}

void EnemyCharacter::Idle() {
  if (BakedAnimation* a = anim.get()) a->Play(kClipIdle);
}

void EnemyCharacter::Move() {
  if (BakedAnimation* a = anim.get()) a->Play(kClipRun);
}

void EnemyCharacter::Attack() {
  if (_isDead) return;
  _isMoving = false;
  if (BakedAnimation* a = anim.get()) a->Play(kClipAttack);
}

void EnemyCharacter::Check() {
  // Keeping a living target makes repeated calls harmless; without this return each one would
  // start another Charge().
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

Routine EnemyCharacter::Charge() {
  _isMoving = true;
  if (AnimEnemyEventComponent* events = animEvent.get()) events->Show();
  Move();
  while (true) {
    Character* target = currentCharacter.get();
    if (!IsLiving(target)) {
      _isMoving = false;
      // Check() drops the dead target and either starts a new Charge() or goes idle. This routine
      // must end right after, or two loops would steer the same enemy.
      Check();
      co_return;
    }
    _isMoving = true;
    TurnTowards(transform(), *target, dir);
    co_await NextFrame();
  }
}

// The crowd's forward step when this enemy chases its target from behind.
// Enemies charge no faster than a fighting crowd runs, so a chaser left
// beside or behind the crowd would trail it for ever: it keeps pace with the
// crowd and closes in at its own charge speed.
float EnemyCharacter::CatchUpStep() const {
  const PlayerController* crowd = PlayerController::Instance.get();
  const Character* target = currentCharacter.get();
  if (!crowd || !target || !crowd->_isMoving || crowd->isBossing) return 0.0f;
  // With the target at z 12 and this enemy at z 10 the crowd's zSpeed is added; level with the
  // target or ahead of it, nothing is.
  return target->transform()->position().z > transform()->position().z ? crowd->zSpeed : 0.0f;
}

void EnemyCharacter::FixedUpdate() {
  if (_isDead || !_isMoving) return;
  Rigidbody* body = rb.get();
  if (!body) return;
  // Both parts are distances per physics step, not per second: no delta time is applied, so
  // changing the fixed time step changes how fast enemies charge.
  const glm::vec3 step = dir * Tuning().enemySpeed + glm::vec3(0.0f, 0.0f, CatchUpStep());
  body->MovePosition(body->position() + step);
}

void EnemyCharacter::OnCollisionEnter(const Collision& collision) {
  GameObject* other = collision.gameObject;
  if (_isDead || !other || other->CompareTag("Enemy") || !other->CompareTag("Character")) return;
  PlayerCharacter* member = other->GetComponent<PlayerCharacter>();
  if (!member || member->_isDead) return;
  // The member is hurt before this enemy dies, because Dead() finishes with a test that reads the
  // crowd's member list.
  member->Hurt(DeathCause::enemy);
  Dead(DeathCause::collision);
}

void EnemyCharacter::DeadByGun(glm::vec3 pos) {
  hp -= 1;
  if (hp > 1) return;
  Dead(DeathCause::bullet);
  if (ParticleSystem* burst = hitPar.get()) {
    burst->transform()->SetPosition(pos);
    burst->Play();
  }
}

void EnemyCharacter::Dead() {
  // Several hits can land on one enemy; this keeps the sound, the blood and the list removals to a
  // single time.
  if (_isDead) return;
  if (SoundManager* sound = SoundManager::Instance.get()) sound->DieSfx();
  // Set before the fight test at the end, which counts an enemy as gone by this flag.
  _isDead = true;
  gameObject()->SetLayer(RunLayers::Get(RunLayers::kEnemyDie));
  // Otherwise the loop would go on turning the dead enemy and looking for new targets.
  StopCoroutine("Charge");
  if (EnemyPoint* g = group()) g->RemoveEnemy(this);
  PlayerController* crowd = PlayerController::Instance.get();
  if (crowd) crowd->RemoveWaitingEnemy(this);
  // Only the model's object is switched off here.
  if (BakedAnimation* a = anim.get()) a->gameObject()->SetActive(false);
  if (CharacterPooling* pool = CharacterPooling::Instance())
    pool->ActiveBloodEffect(transform()->position() + glm::vec3(0.0f, 0.5f, 0.0f), true);
  // Must stay last: it may end the crowd's fight, so this enemy has to be flagged and off both
  // lists by then.
  EnemyPoint::EndFightIfCleared();
}

void EnemyCharacter::Disappear() {
  StartCoroutine(DisappearRoutine(), "Disappear");
}

Routine EnemyCharacter::DisappearRoutine() {
  Tweens::MoveLocalY(transform(), -1.0f, 0.5f);
  // Waits slightly longer than the 0.5 tween, so the move finishes before the object is switched
  // off.
  co_await Wait(0.55f);
  gameObject()->SetActive(false);
}

void EnemyCharacter::Reflect(TypeBuilder<EnemyCharacter>& t) {
  t.Base<Character>()
      .Field("hp", &EnemyCharacter::hp)
      .Min(1)
      .Field("animEvent", &EnemyCharacter::animEvent)
      .Field("anim", &EnemyCharacter::anim)
      .Field("hitPar", &EnemyCharacter::hitPar)
      .Method("Idle", &EnemyCharacter::Idle)
      .Method("Move", &EnemyCharacter::Move)
      .Method("Attack", &EnemyCharacter::Attack)
      .Method("Check", &EnemyCharacter::Check)
      .Method("Dead", &EnemyCharacter::Dead)
      .Method("Disappear", &EnemyCharacter::Disappear);
}

TOV_REGISTER_COMPONENT(EnemyCharacter)

}  // namespace tov
