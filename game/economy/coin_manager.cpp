/*
 * Keeps the three balances in memory, on the counters and in the store in step. Start loads them
 * from PrefInfo; after that a change goes through an Update method, which sets the field, rewrites
 * the counters from the fields and then stores the value. Counters come from the scene's lists or
 * from AddCounters.
 */
#include "game/economy/coin_manager.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/economy/pref_info.h"

namespace tov {

void CoinManager::Start() {
  // The first wallet to start stays the shared one; a later one still loads its own balances but
  // does not replace it.
  if (!Instance) Instance.Reset(this);
  currentCoin = PrefInfo::GetCoin();
  currentGem = PrefInfo::GetGem();
  currentHint = PrefInfo::TotalHint();
  UpdateText();
}

void CoinManager::OnDestroy() {
  // Only the registered wallet clears the reference, so destroying another one leaves the shared
  // one in place.
  if (Instance.get() == this) Instance.Reset();
}

void CoinManager::UpdateCoin(int coin) {
  // Set before UpdateText, which takes its numbers from the fields and would otherwise show the
  // old balance.
  currentCoin = coin;
  UpdateText();
  PrefInfo::SetCoin(coin);
}

void CoinManager::UpdateGem(int gem) {
  currentGem = gem;
  UpdateText();
  PrefInfo::SetGem(gem);
}

void CoinManager::UpdateHint(int hint) {
  currentHint = hint;
  UpdateText();
  PrefInfo::SetHint(hint);
}

namespace {

void WriteCounters(const std::vector<Ref<CoinPanel>>& panels, int amount) {
  const std::string text = std::to_string(amount);
  for (const auto& p : panels)
    if (CoinPanel* panel = p.get()) panel->UpdateData(text);
}

void SetCountersActive(const std::vector<Ref<CoinPanel>>& panels, int index, bool active) {
  if (index == -1) {
    for (const auto& p : panels)
      if (CoinPanel* panel = p.get()) panel->gameObject()->SetActive(active);
    return;
  }
  // Other indexes outside the list are ignored: with two panels, 2 and -2 both change nothing.
  if (index < 0 || index >= static_cast<int>(panels.size())) return;
  if (CoinPanel* panel = panels[static_cast<size_t>(index)].get())
    panel->gameObject()->SetActive(active);
}

}  // namespace

void CoinManager::UpdateText() {
  WriteCounters(coinPanels, currentCoin);
  WriteCounters(gemPanels, currentGem);
  WriteCounters(hintPanels, currentHint);
}

void CoinManager::AddCounters(Transform* root) {
  if (!root) return;
  for (CoinPanel* panel : root->gameObject()->GetComponentsInChildren<CoinPanel>(true)) {
    std::vector<Ref<CoinPanel>>& list = panel->currency == Currency::Gem    ? gemPanels
                                        : panel->currency == Currency::Hint ? hintPanels
                                                                            : coinPanels;
    // Without this test, adding the same root twice would list a panel twice and rewrite it twice
    // on each change.
    const bool known = std::any_of(list.begin(), list.end(),
                                   [panel](const Ref<CoinPanel>& p) { return p.get() == panel; });
    if (known) continue;
    list.emplace_back(panel);
    const int amount = panel->currency == Currency::Gem    ? currentGem
                       : panel->currency == Currency::Hint ? currentHint
                                                           : currentCoin;
    // Sets the text directly rather than through UpdateData, so a newly added counter shows its
    // balance without a pulse.
    if (Text* t = panel->dataText.get()) t->SetText(std::to_string(amount));
  }
}

void CoinManager::Hide(int index) {
  SetCountersActive(coinPanels, index, false);
}

void CoinManager::ShowGem(int index) {
  if (index != -1) HideGem(-1);
  SetCountersActive(gemPanels, index, true);
}

void CoinManager::HideGem(int index) {
  SetCountersActive(gemPanels, index, false);
}

void CoinManager::PayCoin(int amount) {
  // Storing past a live wallet would leave currentCoin stale: with 100 in memory and 50 paid only
  // into the store, the next AddCoin(10) would store 110 and lose the 50.
  if (CoinManager* wallet = Instance.get())
    wallet->AddCoin(amount);
  else
    PrefInfo::AddCoin(amount);
}

TOV_REGISTER_COMPONENT(CoinManager)

}  // namespace tov
