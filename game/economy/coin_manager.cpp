#include "game/economy/coin_manager.h"

#include "game/economy/pref_info.h"

namespace tov {

void CoinManager::Start() {
  if (!Instance) Instance.Reset(this);
  currentCoin = PrefInfo::GetCoin();
  currentGem = PrefInfo::GetGem();
  currentHint = PrefInfo::TotalHint();
}

void CoinManager::OnDestroy() {
  if (Instance.get() == this) Instance.Reset();
}

void CoinManager::UpdateCoin(int coin) {
  currentCoin = coin;
  PrefInfo::SetCoin(coin);
}

void CoinManager::UpdateGem(int gem) {
  currentGem = gem;
  PrefInfo::SetGem(gem);
}

void CoinManager::UpdateHint(int hint) {
  currentHint = hint;
  PrefInfo::SetHint(hint);
}

void CoinManager::PayCoin(int amount) {
  if (CoinManager* wallet = Instance.get())
    wallet->AddCoin(amount);
  else
    PrefInfo::AddCoin(amount);
}

TOV_REGISTER_COMPONENT(CoinManager)

}  // namespace tov
