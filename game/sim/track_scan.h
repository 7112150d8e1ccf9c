#pragma once
// What lies on the track of a play copy, as a player would read it from the
// screen: gate pairs with their two panels, skip panels, killers (with the
// whole sideways sweep of the ones that move) and coins.
#include <vector>

#include "engine/core/ref.h"

namespace tov {
class CoinObj;
class Collider;
class Gate;
class GateAction;
class GateOption;
class GameObject;
class MovingObject;
}  // namespace tov

namespace tov::sim {

struct Span {
  float lo = 0, hi = 0;
  bool Overlaps(float a, float b) const { return a < hi && b > lo; }
  float Overlap(float a, float b) const;  // length of [a, b] inside the span
};

struct GateAhead {
  Ref<Gate> gate;
  Ref<GateOption> left, right;
  Span leftX, rightX;
  float z = 0;
};

struct SkipAhead {
  Ref<GateAction> skip;
  Ref<Gate> target;
  Span x;
  float z = 0;
};

struct HazardAhead {
  Ref<Collider> collider;
  Ref<MovingObject> mover;  // the shuttle that moves it, if any
  Span x;                   // every x it can reach
  Span z;
};

struct CoinAhead {
  Ref<CoinObj> coin;
  float x = 0, z = 0;
};

struct TrackScan {
  std::vector<GateAhead> gates;
  std::vector<SkipAhead> skips;
  std::vector<HazardAhead> hazards;
  std::vector<CoinAhead> coins;

  static TrackScan Of(GameObject* playCopy);
  // The x range of a hazard right now (a moving one where it stands).
  static Span CurrentX(const HazardAhead& h);
};

}  // namespace tov::sim
