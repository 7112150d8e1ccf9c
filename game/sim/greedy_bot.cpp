#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/collider.h"
#include "game/run/coin_obj.h"
#include "game/run/gate.h"
#include "game/run/gate_action.h"
#include "game/run/gate_option.h"
#include "game/run/player_controller.h"
#include "game/sim/bot.h"

namespace tov::sim {
namespace {

constexpr float kLookAhead = 16.0f;  // scene units ahead of the crowd's front
constexpr float kMargin = 0.14f;     // a member's collider and a little room
constexpr int kSamples = 161;

struct Extents {
  float centre = 0;     // the container's x: what a drag moves
  float left = 0;       // reach of the crowd to the left of the centre
  float right = 0;      // and to the right
  float minMember = 0;  // lowest and highest member x, for the track bounds
  float maxMember = 0;
  float front = 0, back = 0;
};

bool Measure(PlayerController* crowd, Extents& e) {
  Transform* container = crowd->listTrans.get();
  if (!container) return false;
  e.centre = container->position().x;
  float lo = std::numeric_limits<float>::max(), hi = -lo;
  float zlo = lo, zhi = hi;
  float mlo = lo, mhi = hi;
  for (auto& ref : crowd->listCharacters) {
    PlayerCharacter* m = ref.get();
    if (!m) continue;
    const glm::vec3 p = m->transform()->position();
    // where the member stands now and where the grid is taking it
    const float target = e.centre + m->currentPos.x;
    lo = std::min({lo, p.x, target});
    hi = std::max({hi, p.x, target});
    mlo = std::min(mlo, p.x);
    mhi = std::max(mhi, p.x);
    zlo = std::min(zlo, p.z);
    zhi = std::max(zhi, p.z);
  }
  if (lo > hi) return false;
  e.left = e.centre - lo + kMargin;
  e.right = hi - e.centre + kMargin;
  e.minMember = mlo;
  e.maxMember = mhi;
  e.front = zhi + kMargin;
  e.back = zlo - kMargin;
  return true;
}

// One thing ahead that the crowd's x must respect, cheapest first.
struct Constraint {
  enum Kind { Avoid, Inside } kind;
  Span span;
  Span also;  // Inside: a second span that is equally good (a tie between panels)
  bool hasAlso = false;
  float distance;  // from the crowd's front to the piece
};

float OutsideBy(const Span& s, float a, float b) {
  return std::max(0.0f, s.lo - a) + std::max(0.0f, b - s.hi);
}

float Penalty(const Constraint& c, float a, float b) {
  if (c.kind == Constraint::Avoid) {
    const float o = c.span.Overlap(a, b);
    return o > 0 ? o + 0.5f : 0.0f;
  }
  float p = OutsideBy(c.span, a, b);
  if (c.hasAlso) p = std::min(p, OutsideBy(c.also, a, b));
  return p;
}

}  // namespace

void GreedyBot::Frame(const BotView& view, Finger& finger) {
  PlayerController* crowd = view.crowd;
  if (!crowd || crowd->listCharacters.empty() || view.levelDone || crowd->isBossing ||
      !view.track) {
    finger.SetPending(0);
    return;
  }
  Extents e;
  if (!Measure(crowd, e)) return;
  const float predicted = e.centre + crowd->xVel;
  const int count = static_cast<int>(crowd->listCharacters.size());

  std::vector<Constraint> constraints;
  const TrackScan& track = *view.track;

  // Gates, and the skip panels that spend them.
  for (const GateAhead& g : track.gates) {
    Gate* gate = g.gate.get();
    GateOption* l = g.left.get();
    GateOption* r = g.right.get();
    if (!gate || !l || !r || !gate->isCal) continue;
    if (g.z + 0.3f < e.back || g.z - e.front > kLookAhead) continue;
    const int resL = l->Calculate(count), resR = r->Calculate(count);
    const int best = std::max(resL, resR);
    bool skipping = false;
    for (const SkipAhead& s : track.skips) {
      if (s.target.get() != gate || !s.skip || !s.skip->gameObject()->activeInHierarchy()) continue;
      if (s.z + 0.3f < e.back) continue;
      if (best < count) {
        constraints.push_back({Constraint::Inside, s.x, {}, false, s.z - e.front});
        skipping = true;
      } else {
        constraints.push_back({Constraint::Avoid, s.x, {}, false, s.z - e.front});
      }
    }
    if (skipping) continue;
    Constraint c{Constraint::Inside, resL >= resR ? g.leftX : g.rightX, {}, false, g.z - e.front};
    if (resL == resR) {
      c.also = g.rightX;
      c.hasAlso = true;
    }
    constraints.push_back(c);
    // never brush the other panel
    if (resL != resR)
      constraints.push_back(
          {Constraint::Avoid, resL > resR ? g.rightX : g.leftX, {}, false, g.z - e.front});
  }
  for (const HazardAhead& h : track.hazards) {
    Collider* c = h.collider.get();
    if (!c || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
    if (h.z.hi < e.back || h.z.lo - e.front > kLookAhead) continue;
    constraints.push_back({Constraint::Avoid, h.x, {}, false, std::max(0.0f, h.z.lo - e.front)});
  }
  std::sort(constraints.begin(), constraints.end(),
            [](const Constraint& a, const Constraint& b) { return a.distance < b.distance; });

  // Where the container may go: the outermost member stays inside the track.
  float cmin = -view.maxRangeX + (e.centre - e.minMember);
  float cmax = view.maxRangeX - (e.maxMember - e.centre);
  if (cmin > cmax) cmin = cmax = e.centre;

  // In a fight, face the enemies head on: one that ends up beside the crowd
  // chases it at the crowd's own speed and is never caught.
  bool fighting = false;
  float enemyX = 0;
  if (crowd->_isAttacking) {
    int n = 0;
    for (auto& ref : crowd->listWaitingEnemies)
      if (Character* c = ref.get(); c && !c->_isDead) {
        enemyX += c->transform()->position().x;
        ++n;
      }
    if (n > 0) {
      enemyX /= static_cast<float>(n);
      fighting = true;
    }
  }

  float bestX = predicted, bestCost = std::numeric_limits<float>::max();
  for (int i = 0; i < kSamples; ++i) {
    const float x = cmin + (cmax - cmin) * static_cast<float>(i) / static_cast<float>(kSamples - 1);
    const float a = x - e.left, b = x + e.right;
    float cost = 0.05f * std::fabs(x - predicted);
    float weight = 1000.0f;
    float lastDistance = -1e9f;
    for (const Constraint& c : constraints) {
      if (c.distance > lastDistance + 0.5f && lastDistance > -1e8f)
        weight = std::max(1.0f, weight * 0.08f);
      lastDistance = c.distance;
      cost += weight * Penalty(c, a, b);
    }
    if (fighting) cost += 0.6f * std::fabs(x - enemyX);
    if (constraints.empty() && !fighting) {
      for (const CoinAhead& coin : track.coins) {
        CoinObj* co = coin.coin.get();
        if (!co || co->isActived || coin.z < e.front || coin.z > e.front + 8.0f) continue;
        if (coin.x > a && coin.x < b) cost -= 0.3f;
      }
    }
    if (cost < bestCost) {
      bestCost = cost;
      bestX = x;
    }
  }
  const float move = bestX - predicted;
  finger.SetPending(std::fabs(move) > 0.03f ? move / view.movementPerSwipe : 0.0f);
}

}  // namespace tov::sim
