/*
 * Relays a model's animation events to its Character and handles the model's visibility and
 * animation restart itself. The relays do nothing when no character is set. Hide depends on which
 * kind of model the enemy has, and OnEnable only matters for the separate instanced one.
 */
#include "game/run/anim_enemy_event_component.h"

#include "engine/anim/baked_animation.h"
#include "engine/physics/collider.h"
#include "game/run/run_layers.h"

namespace tov {

void AnimEnemyEventComponent::OnEnable() {
  GameObject* model = enemyIntancingObj.get();
  if (!model) return;
  if (BakedAnimation* a = model->GetComponent<BakedAnimation>()) {
    // The animation stays off until the routine turns it back on 0.2 seconds later, each time this
    // component is enabled.
    a->SetEnabled(false);
    StartCoroutine(RestartModelAnimation(), "RestartModelAnimation");
  }
}

Routine AnimEnemyEventComponent::RestartModelAnimation() {
  co_await Wait(0.2f);
  // Looked up again after the wait, because the model may have been destroyed in the meantime.
  if (GameObject* model = enemyIntancingObj.get())
    if (BakedAnimation* a = model->GetComponent<BakedAnimation>()) a->SetEnabled(true);
}

void AnimEnemyEventComponent::Hide() {
  if (isNear) return;
  // A separate model is switched off and this object changes layer; without one, the skin stays
  // active and only its own layer changes.
  if (GameObject* model = enemyIntancingObj.get()) {
    model->SetActive(false);
    gameObject()->SetLayer(RunLayers::Get(RunLayers::kEnemyHide));
  } else if (GameObject* skin = skinObj.get()) {
    skin->SetLayer(RunLayers::Get(RunLayers::kObjectToHide));
  }
}

void AnimEnemyEventComponent::DealingDmg() {
  if (Character* c = enemyCharacter.get()) c->DeadlingDmg();
}

void AnimEnemyEventComponent::HideTrigger() {
  Character* c = enemyCharacter.get();
  if (!c) return;
  // Only the collider goes off; the character object itself stays active, so its later animation
  // events still arrive.
  if (Collider* col = c->GetComponent<Collider>()) col->SetEnabled(false);
}

void AnimEnemyEventComponent::EndAttack() {
  if (Character* c = enemyCharacter.get()) c->EndAttacking();
}

void AnimEnemyEventComponent::Disappear() {
  if (Character* c = enemyCharacter.get()) c->Disappear();
}

void AnimEnemyEventComponent::Reflect(TypeBuilder<AnimEnemyEventComponent>& t) {
  t.Field("enemyCharacter", &AnimEnemyEventComponent::enemyCharacter)
      .Field("skinObj", &AnimEnemyEventComponent::skinObj)
      .Field("enemyIntancingObj", &AnimEnemyEventComponent::enemyIntancingObj)
      .Field("isNear", &AnimEnemyEventComponent::isNear)
      .Method("Hide", &AnimEnemyEventComponent::Hide)
      .Method("Show", &AnimEnemyEventComponent::Show)
      .Method("DealingDmg", &AnimEnemyEventComponent::DealingDmg)
      .Method("HideTrigger", &AnimEnemyEventComponent::HideTrigger)
      .Method("EndAttack", &AnimEnemyEventComponent::EndAttack)
      .Method("Disappear", &AnimEnemyEventComponent::Disappear);
}

TOV_REGISTER_COMPONENT(AnimEnemyEventComponent)

}  // namespace tov
