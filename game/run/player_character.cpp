/*
 * Runs one crowd member: its clips, its shooting and its death. Checking picks the nearest enemy
 * from the controller's snapshot and hands it to OnAttack, which starts the Shooting coroutine,
 * while Update keeps the member turned to its target as long as _isAttack is set. Shooting ends by
 * itself once the target is no longer living, or OnEndAttack cuts it short; the next Checking can
 * then choose again. Dead takes the member out of the crowd and loses the level when nobody is
 * left.
 */
#include "game/run/player_character.h"

#include <algorithm>
#include <limits>

#include "engine/camera/camera.h"
#include "engine/physics/physics.h"
#include "game/feedback/vibration.h"
#include "game/run/character_pooling.h"
#include "game/run/player_controller.h"
#include "game/run/run_context.h"

namespace tov {

void PlayerCharacter::Start() {
  Collider* body = characterCol.get();
  Collider* blocker = characterBlockerCol.get();
  // Without this the member's body and its own blocker could collide with each other.
  if (body && blocker) Physics::IgnoreCollision(body, blocker, true);
}

void PlayerCharacter::Idle() {
  if (BakedAnimation* a = anim.get()) a->Play(kClipIdle, 1.0f);
  if (GunAniamtion* g = gunAni.get()) g->SetIdle();
}

void PlayerCharacter::IdleAim() {
  // Same clip as Idle, but the gun animation keeps its current state.
  if (BakedAnimation* a = anim.get()) a->Play(kClipIdle, 1.0f);
}

void PlayerCharacter::Move() {
  // The identity rotation (glm::quat takes w first) undoes the turn made by FaceTarget, so the
  // member runs straight ahead again.
  transform()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (BakedAnimation* a = anim.get()) a->Play(kClipRun, 1.0f);
  if (GunAniamtion* g = gunAni.get()) g->SetRun();
}

void PlayerCharacter::Attack() {
  if (BakedAnimation* a = anim.get()) a->Play(kClipShoot, 2.0f);
  if (GunAniamtion* g = gunAni.get()) g->SetShoot();
}

void PlayerCharacter::FaceTarget() {
  if (Character* target = currentCharacter.get()) {
    const glm::vec3 at = target->transform()->position();
    // Two equal positions give no direction to look in.
    if (at != transform()->position()) transform()->LookAt(at);
  }
}

void PlayerCharacter::OnAttack(Character* other) {
  currentCharacter.Reset(other);
  FaceTarget();
  // Stop the running loop first, or a change of target would leave two loops shooting at once.
  StopCoroutine("Shooting");
  StartCoroutine(Shooting(), "Shooting");
}

Routine PlayerCharacter::Shooting() {
  _isAttack = true;
  while (true) {
    // Tested before each shot, so a target that died during the wait gets no further one. Clearing
    // _isAttack lets Checking search again.
    if (!IsLiving(currentCharacter.get())) {
      _isAttack = false;
      co_return;
    }
    Attack();
    co_await Wait(Tuning().timeDelayCharacterAttack);
  }
}

void PlayerCharacter::Update() {
  if (_isAttack) FaceTarget();
}

void PlayerCharacter::OnEndAttack() {
  _isAttack = false;
  StopCoroutine("Shooting");
  Move();
}

void PlayerCharacter::Checking() {
  PlayerController* crowd = PlayerController::Instance.get();
  if (!crowd) {
    Checking(TargetSnapshot{});  // empty: allocates nothing
    return;
  }
  // Refilled whole on every call, so its storage can stay from call to
  // call: once grown, a search allocates nothing.
  static TargetSnapshot snapshot;
  crowd->TakeTargetSnapshot(snapshot);
  Checking(snapshot);
}

void PlayerCharacter::Checking(const TargetSnapshot& snapshot) {
  // A member that is already shooting keeps its target, even if another enemy has come nearer.
  if (currentCharacter && _isAttack) return;
  currentCharacter.Reset();
  // The range is a squared distance: the default 15 reaches about 3.87 units. A negative index
  // means that no enemy was found.
  const int nearest = snapshot.Nearest(transform()->position(), Tuning().minRangeToAttack);
  Character* target = nearest >= 0 ? snapshot.enemies[nearest] : nullptr;
  if (target) {
    currentCharacter.Reset(target);
    OnAttack(target);
  }
}

void PlayerCharacter::Dead() {
  _isDead = true;
  gameObject()->SetActive(false);
  if (CharacterPooling* pool = CharacterPooling::Instance())
    pool->ActiveBloodEffect(transform()->position() + glm::vec3(0.0f, 0.5f, 0.0f), false);
  PlayerController* crowd = PlayerController::Instance.get();
  // The removal has to come before the empty check below, which would otherwise still count this
  // member and miss the loss.
  if (crowd) crowd->RemoveCharacter(this);
  OnMemberDead.Invoke(*this);
  if (Vibration::HasVibrator()) Vibration::Vibrate(1);
  if (!crowd) return;
  // A replacement is chosen only after the removal, and only if the dead member was the main one.
  if (crowd->mainChar.get() == this) crowd->SetNewMainChar();
  if (crowd->listCharacters.empty()) LoseLevelMap();
}

void PlayerCharacter::SetProperties(BakedAnimation* main) {
  BakedAnimation* own = anim.get();
  // The main member's own animation is skipped, since it must not become its own prototype.
  if (own && main && own != main) own->SetPrototype(main);
}

void PlayerCharacter::DoAttach() {
  if (BakedAnimation* a = anim.get()) a->gameObject()->SetActive(true);
  StartCoroutine(AttachLater(), "DoAttach");
}

Routine PlayerCharacter::AttachLater() {
  // The model is switched on right away in DoAttach; the attachments follow 0.2 seconds later.
  co_await Wait(0.2f);
  if (AttachmentSample* a = attachScript.get()) a->DoAttach();
}

void PlayerCharacter::High() {
  StartCoroutine(HighRoutine(), "High");
}

Routine PlayerCharacter::HighRoutine() {
  Idle();
  // The member idles until its animation leaves the camera's view, then is switched off. A missing
  // animation also ends the wait, so it cannot hang.
  co_await WaitWhile([this] {
    BakedAnimation* a = anim.get();
    return a && a->IsVisible(Camera::main());
  });
  gameObject()->SetActive(false);
}

void PlayerCharacter::Reflect(TypeBuilder<PlayerCharacter>& t) {
  t.Base<Character>()
      .Field("isInit", &PlayerCharacter::isInit)
      .Field("characterCol", &PlayerCharacter::characterCol)
      .Field("characterBlockerCol", &PlayerCharacter::characterBlockerCol)
      .Field("anim", &PlayerCharacter::anim)
      .Field("gunAni", &PlayerCharacter::gunAni)
      .Field("attachScript", &PlayerCharacter::attachScript)
      .Method("Idle", &PlayerCharacter::Idle)
      .Method("IdleAim", &PlayerCharacter::IdleAim)
      .Method("Move", &PlayerCharacter::Move)
      .Method("Attack", &PlayerCharacter::Attack)
      .Method("Dead", &PlayerCharacter::Dead)
      .Method("DoAttach", &PlayerCharacter::DoAttach)
      .Method("High", &PlayerCharacter::High);
}

TOV_REGISTER_COMPONENT(PlayerCharacter)

}  // namespace tov
