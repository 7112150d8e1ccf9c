#pragma once

namespace tov {

// What killed a fighting unit. The game itself does not act on it; the run's
// records (the simulator's event log) read it, so each killer names itself
// where it kills.
enum class DeathCause {
  unknown,    // killed without a told cause
  gate,       // a gate took it from the crowd
  enemy,      // a charging enemy ran into it
  weapon,     // an enemy's weapon touched it
  boss,       // a boss strike landed on it
  hazard,     // a killer on the track (spikes, hammers, pillars, movers)
  bullet,     // shot by the crowd
  collision,  // an enemy that ran into a member and died with it
};

inline const char* DeathCauseName(DeathCause cause) {
  switch (cause) {
    case DeathCause::unknown:
      return "unknown";
    case DeathCause::gate:
      return "gate";
    case DeathCause::enemy:
      return "enemy";
    case DeathCause::weapon:
      return "weapon";
    case DeathCause::boss:
      return "boss";
    case DeathCause::hazard:
      return "hazard";
    case DeathCause::bullet:
      return "bullet";
    case DeathCause::collision:
      return "collision";
  }
  return "unknown";
}

}  // namespace tov
