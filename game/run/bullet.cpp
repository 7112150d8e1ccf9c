/*
 * Runs a pooled bullet from firing to its return. SetUp aims it from the shooter and calls Active,
 * which launches it and starts the Lifetime timer; the timer and OnTriggerEnter both end in
 * DisableBullet, which deactivates the bullet before handing it to the pool.
 */
#include "game/run/bullet.h"

#include "engine/physics/collider.h"
#include "game/run/character_pooling.h"
#include "game/run/player_character.h"
#include "game/run/run_context.h"

namespace tov {

void Bullet::SetUp(PlayerCharacter* own, Transform* fr, Transform* t) {
  (void)fr;
  isDeactive = false;
  playerCharacter.Reset(own);
  if (t) transform()->SetPosition(t->position());
  // Without a shooter, the rotation and dir of the previous flight stay in use.
  if (own) {
    transform()->SetRotation(own->transform()->rotation());
    dir = own->transform()->forward();
    dir.y = 0.0f;
  }
  Active();
}

void Bullet::Active() {
  // Dropping y shortens dir, so it is normalised again to keep the full bulletSpeed; a zero dir is
  // kept at zero because normalising it would give NaN.
  const glm::vec3 flight = glm::length(dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0.0f);
  if (Rigidbody* body = rb.get()) {
    body->isKinematic = false;
    body->SetVelocity(Tuning().bulletSpeed * flight);
  }
  gameObject()->SetActive(true);
  StartCoroutine(Lifetime(), "Lifetime");
}

Routine Bullet::Lifetime() {
  co_await Wait(timer);
  DisableBullet();
}

void Bullet::DisableBullet() {
  // Only a bullet in flight goes back: a second contact in the same physics
  // step must not push it onto the stack twice.
  if (!gameObject()->activeSelf()) return;
  gameObject()->SetActive(false);
  if (CharacterPooling* pool = CharacterPooling::Instance()) pool->GetBulletBack(this);
}

void Bullet::OnTriggerEnter(Collider* other) {
  if (isDeactive || !other || !gameObject()->activeSelf()) return;
  if (other->CompareTag("Enemy")) {
    // Set before the hit is dealt, so one flight damages at most one enemy.
    isDeactive = true;
    if (Character* c = other->GetComponent<Character>())
      c->DeadByGun(other->ClosestPoint(transform()->position()));
  }
  DisableBullet();
}

void Bullet::Reflect(TypeBuilder<Bullet>& t) {
  t.Field("trans", &Bullet::trans)
      .Field("playerCharacter", &Bullet::playerCharacter)
      .Field("rb", &Bullet::rb)
      .Field("dir", &Bullet::dir)
      .Field("timer", &Bullet::timer)
      .Method("DisableBullet", &Bullet::DisableBullet);
}

TOV_REGISTER_COMPONENT(Bullet)

}  // namespace tov
