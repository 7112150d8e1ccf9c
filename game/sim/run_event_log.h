#pragma once
// What happened during one simulated run, one JSON object per event, in
// game-time order. `t` is seconds of game time since the first tap. Every
// figure is read from the run where it happens (docs/command-line.md):
//
//   gate          gate, side, op, value, before, after
//   skip_gate     gate, members
//   fight_start   group, enemies, boss, members
//   fight_end     group, members
//   member_death  cause (gate, enemy, weapon, boss, hazard, unknown), by, members
//   enemy_death   enemy, group, cause (bullet, collision, hazard, unknown)
//   coin          coin
//   win           members
//   lose
//   tower_rows    rows
//   coins_earned  coins
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace tov::sim {

class RunEventLog {
 public:
  // Every event is also written to `file` as one line, when given.
  explicit RunEventLog(std::FILE* file = nullptr) : file_(file) {}

  void Add(double t, const std::string& type,
           nlohmann::ordered_json fields = nlohmann::ordered_json::object());

  // Fields written first on every line (the level's name when several
  // levels share one file).
  void SetContext(nlohmann::ordered_json fields) { context_ = std::move(fields); }

  const std::vector<nlohmann::ordered_json>& events() const { return events_; }
  int Count(const std::string& type) const;

 private:
  std::FILE* file_;
  nlohmann::ordered_json context_ = nlohmann::ordered_json::object();
  std::vector<nlohmann::ordered_json> events_;
};

}  // namespace tov::sim
