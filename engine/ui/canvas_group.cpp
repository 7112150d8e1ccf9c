/*
 * Works out the alpha, interactability and ray-cast blocking that apply to an object by walking
 * from it towards the root. The three static queries share WalkGroups and start from the answer
 * for no groups, which is also what a null object gets.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace tov {
namespace {
// A non-finite alpha counts as opaque.
float Clamp01(float a) {
  return std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 1.0f;
}

// Calls f on every enabled group from the object upward until one ignores its parents.
template <class F>
void WalkGroups(const GameObject* go, F&& f) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      f(*g);
      // Stops the climb only after the object's remaining groups have run. Nested alphas of 0.5
      // and 0.5 give 0.25, or 0.5 when the inner group ignores its parents.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) return;
  }
}
}  // namespace

void CanvasGroup::SetAlpha(float a) {
  if (std::isnan(a)) return;
  alpha = std::clamp(a, 0.0f, 1.0f);
}

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1.0f;
  WalkGroups(go, [&](const CanvasGroup& g) { a *= Clamp01(g.alpha); });
  return a;
}

bool CanvasGroup::Interactable(const GameObject* go) {
  bool on = true;
  WalkGroups(go, [&](const CanvasGroup& g) { on = on && g.interactable; });
  return on;
}

bool CanvasGroup::BlocksRaycasts(const GameObject* go) {
  bool on = true;
  WalkGroups(go, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
  return on;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

TOV_REGISTER_COMPONENT(CanvasGroup)

}  // namespace tov
