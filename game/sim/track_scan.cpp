/*
 * Walks the object tree of a play copy once and lists its gates, skip panels, killers and coins,
 * sorted along z. Extents are taken from collider bounds at the time of the scan, and a moving
 * killer's x range is widened to cover its waypoints. The entries also hold references to the live
 * objects, through which CurrentX reads where a killer stands now.
 */
#include "game/sim/track_scan.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "game/run/coin_obj.h"
#include "game/run/gate.h"
#include "game/run/gate_action.h"
#include "game/run/gate_option.h"
#include "game/run/killable_obj_interface.h"
#include "game/run/moving_object.h"

namespace tov::sim {
namespace {

Span XOf(const Collider* c) {
  const Aabb b = c->bounds();
  return {b.min.x, b.max.x};
}

Span ZOf(const Collider* c) {
  const Aabb b = c->bounds();
  return {b.min.z, b.max.z};
}

// The shuttle that moves this object: one on the object or an ancestor whose
// moving transform is the object or one of its ancestors.
MovingObject* MoverOf(GameObject* go) {
  // The outer loop climbs to find shuttles, the inner one checks that what they move carries this
  // object. A shuttle on an ancestor that moves some other branch is therefore passed over.
  for (Transform* t = go->transform(); t; t = t->parent()) {
    for (MovingObject* m : t->gameObject()->GetComponents<MovingObject>()) {
      Transform* moved = m->objTrans.get();
      for (Transform* a = go->transform(); a; a = a->parent())
        if (a == moved) return m;
    }
  }
  return nullptr;
}

}  // namespace

// For the span -2 to 1, asking about 0 to 3 gives 1 - 0 = 1. Ranges that do not meet give a
// negative difference, which becomes 0.
float Span::Overlap(float a, float b) const {
  return std::max(0.0f, std::min(b, hi) - std::max(a, lo));
}

TrackScan TrackScan::Of(GameObject* playCopy) {
  TrackScan scan;
  std::vector<GameObject*> stack{playCopy};
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    for (int i = 0; i < go->transform()->childCount(); ++i)
      stack.push_back(go->transform()->GetChild(i)->gameObject());
    if (Gate* g = go->GetComponent<Gate>()) {
      GateOption* l = g->opl.get();
      GateOption* r = g->opr.get();
      Collider* lc = l ? l->GetComponent<Collider>() : nullptr;
      Collider* rc = r ? r->GetComponent<Collider>() : nullptr;
      // A gate is listed only if both options have a collider; its z is the nearer of the two
      // front edges.
      if (lc && rc)
        scan.gates.push_back({Ref<Gate>(g), Ref<GateOption>(l), Ref<GateOption>(r), XOf(lc),
                              XOf(rc), std::min(ZOf(lc).lo, ZOf(rc).lo)});
    }
    if (GateAction* a = go->GetComponent<GateAction>()) {
      if (Collider* c = go->GetComponent<Collider>())
        scan.skips.push_back({Ref<GateAction>(a), a->gate, XOf(c), ZOf(c).lo});
    }
    if (go->GetComponent<KillableObjInterface>()) {
      for (Collider* c : go->GetComponents<Collider>()) {
        // Only triggers count, and each one becomes its own entry, so an object with two triggers
        // is listed twice.
        if (!c->isTrigger) continue;
        HazardAhead h;
        h.collider.Reset(c);
        h.x = XOf(c);
        h.z = ZOf(c);
        if (MovingObject* m = MoverOf(go)) {
          h.mover.Reset(m);
          Transform* moved = m->objTrans.get();
          const float x0 = moved ? moved->position().x : 0.0f;
          // Each waypoint shifts the original range by its distance from the mover's present x.
          // With a range of 1 to 2, the mover at 1.5 and waypoints at -3 and 3, the shifts are
          // -4.5 and 1.5, and the sweep becomes -3.5 to 3.5.
          Span sweep = h.x;
          for (size_t w = 0; w < m->wayPointList.size() && w < 2; ++w)
            if (Transform* p = m->wayPointList[w].get()) {
              const float dx = p->position().x - x0;
              sweep.lo = std::min(sweep.lo, h.x.lo + dx);
              sweep.hi = std::max(sweep.hi, h.x.hi + dx);
            }
          h.x = sweep;
        }
        scan.hazards.push_back(h);
      }
    }
    if (CoinObj* coin = go->GetComponent<CoinObj>())
      scan.coins.push_back(
          {Ref<CoinObj>(coin), go->transform()->position().x, go->transform()->position().z});
  }
  // The walk yields tree order, so sorting is what puts the pieces in order along the track.
  // Hazards need their own comparison because their z is a span.
  auto byZ = [](const auto& a, const auto& b) { return a.z < b.z; };
  std::sort(scan.gates.begin(), scan.gates.end(), byZ);
  std::sort(scan.skips.begin(), scan.skips.end(), byZ);
  std::sort(scan.coins.begin(), scan.coins.end(), byZ);
  std::sort(scan.hazards.begin(), scan.hazards.end(),
            [](const HazardAhead& a, const HazardAhead& b) { return a.z.lo < b.z.lo; });
  return scan;
}

// Falls back to the whole stored sweep once the collider is gone.
Span TrackScan::CurrentX(const HazardAhead& h) {
  const Collider* c = h.collider.get();
  return c ? XOf(c) : h.x;
}

}  // namespace tov::sim
