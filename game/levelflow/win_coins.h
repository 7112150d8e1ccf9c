#pragma once

namespace tov {

// The factor of a win's pay-out: the integer part of (rows - 1) x 0.2 + 1,
// computed in single-precision float. Rows 1 to 5 give 1, 6 to 10 give 2, ...
inline int WinCoinFactor(int towerRows) {
  const float factor = static_cast<float>(towerRows - 1) * 0.2f + 1.0f;
  return static_cast<int>(factor);
}

// Coins of a win: the crowd's size at the finish times the tower factor.
inline int WinCoins(int score, int towerRows) {
  return score * WinCoinFactor(towerRows);
}

}  // namespace tov
