#pragma once
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"

namespace tov {

// The wallet: coins, gems and hints in memory, every change mirrored into
// the stored "Coin", "Gem" and "Hint" at once. The on-screen counters and the
// reward fly-in come with the wallet screens.
class CoinManager : public Component {
 public:
  static inline Ref<CoinManager> Instance;

  int currentCoin = 0;
  int currentGem = 0;
  int currentHint = 1;

  void Start() override;
  void OnDestroy() override;

  void AddCoin(int amount) { UpdateCoin(currentCoin + amount); }
  void AddGem(int amount) { UpdateGem(currentGem + amount); }
  void AddHint(int amount) { UpdateHint(currentHint + amount); }
  void UpdateCoin(int coin);
  void UpdateGem(int gem);
  void UpdateHint(int hint);
  int GetCoin() const { return currentCoin; }
  int GetGem() const { return currentGem; }
  int GetHint() const { return currentHint; }

  // Pays through the wallet when one is in the scene, else straight into the
  // stored balance, so a payment is never lost (headless runs have no wallet).
  static void PayCoin(int amount);

  static void Reflect(TypeBuilder<CoinManager>& t) { (void)t; }
};

}  // namespace tov
