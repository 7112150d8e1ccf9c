#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace tov {

class Character;

// Positions of the crowd's waiting enemies taken once for one round of
// target searches (nothing moves while the members search), with a grid of
// them on the ground so that a member looks only at the enemies near it.
struct TargetSnapshot {
  std::vector<Character*> enemies;
  std::vector<glm::vec3> positions;

  // Lays the grid out for searches within squared distance `reach2`. A
  // search with another reach, or a snapshot whose enemies are spread too
  // thinly for a grid, compares with every enemy.
  void Index(float reach2);
  // The enemy nearest to `from` at a squared distance below `reach2` (the
  // first in list order of equally near ones), or -1.
  int Nearest(const glm::vec3& from, float reach2) const;

 private:
  int NearestOfAll(const glm::vec3& from, float reach2) const;

  // Square cells on x and z a little wider than the reach: every enemy in
  // reach lies in the member's cell or one of its eight neighbours.
  float reach2_ = -1.0f;  // the reach indexed; none while negative
  float invCell_ = 0.0f;
  glm::vec2 origin_{0.0f};
  int columns_ = 0, rows_ = 0;
  std::vector<uint32_t> cellStart_, cellEnemies_;  // enemies by cell, in list order
};

}  // namespace tov
