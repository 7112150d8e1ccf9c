#pragma once
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "game/economy/coin_panel.h"

namespace tov {

// The wallet: coins, gems and hints in memory, every change mirrored into
// the stored "Coin", "Gem" and "Hint" at once. Every change rewrites (and
// pulses) every on-screen counter of all three balances.
class CoinManager : public Component {
 public:
  static inline Ref<CoinManager> Instance;

  int currentCoin = 0;
  int currentGem = 0;
  int currentHint = 1;
  std::vector<Ref<CoinPanel>> coinPanels;
  std::vector<Ref<CoinPanel>> gemPanels;
  std::vector<Ref<CoinPanel>> hintPanels;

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
  void UpdateText();

  // -1 addresses every coin (gem) counter; another index one counter.
  void Hide(int index);
  void Show(int index) { (void)index; }
  // A single gem counter is shown alone: the others are hidden first.
  void ShowGem(int index);
  void HideGem(int index);

  // Takes every counter under `root` (inactive ones too) into the array of
  // its balance, once, and shows the balance on it.
  void AddCounters(Transform* root);

  // Pays through the wallet when one is in the scene, else straight into the
  // stored balance, so a payment is never lost (headless runs have no wallet).
  static void PayCoin(int amount);

  static void Reflect(TypeBuilder<CoinManager>& t) {
    t.Field("coinPanels", &CoinManager::coinPanels)
        .Field("gemPanels", &CoinManager::gemPanels)
        .Field("hintPanels", &CoinManager::hintPanels);
  }
};

}  // namespace tov
