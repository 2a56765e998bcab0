// GameManager: "PlayerCash" wallet, first instance wins.
#include "economy/GameManager.h"

#include "flow/ProgressKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace dj {

// Keeps a cached balance loaded in Awake, shown from Start on, and stored and redrawn after each
// change. Awake also claims the shared Instance if it is free, or else destroys the newcomer's
// object.
DJ_REGISTER(GameManager) {
  t.Field("cashText", &GameManager::cashText);
  t.State("totalCash", &GameManager::totalCash);
  t.Method("AddCash", &GameManager::AddCash);
  t.Method("SpendCash", &GameManager::SpendCash);
  t.Method("UpdateCashUI", &GameManager::UpdateCashUI);
}

void GameManager::Awake() {
  if (!Instance) {
    Instance = this;
  } else if (Instance.get() != this) {
    Destroy(gameObject());
  }
  totalCash = Prefs::GetInt(ProgressKeys::kPlayerCash, 0);
}

// The first label text waits for Start, by which time Awake has loaded the balance.
void GameManager::Start() { UpdateCashUI(); }

void GameManager::AddCash(int amount) {
  totalCash = ProgressKeys::SaturatingAdd(totalCash, amount);
  Prefs::SetInt(ProgressKeys::kPlayerCash, totalCash);
  UpdateCashUI();
}

void GameManager::SpendCash(int amount) {
  // Negated as a long long so that the lowest int cannot overflow. Spending 30 from 100 leaves 70;
  // spending 100 from 30 leaves -70, which is why callers ask HasEnoughCash first.
  totalCash = ProgressKeys::SaturatingAdd(totalCash, -static_cast<long long>(amount));
  Prefs::SetInt(ProgressKeys::kPlayerCash, totalCash);
  UpdateCashUI();
}

void GameManager::UpdateCashUI() {
  if (cashText) cashText->text = "Cash: $" + std::to_string(totalCash);
}

}  // namespace dj
