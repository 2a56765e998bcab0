// CashManager: "TotalCash" wallet with its label.
#include "economy/CashManager.h"

#include "flow/ProgressKeys.h"
#include "platform/core/Reflect.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace dj {

// Keeps a cached balance that Awake loads from the preferences; each change updates the cache,
// stores it and then redraws the label. Changes start from the cache, so a value written to the
// key elsewhere after Awake is overwritten by the next one.
DJ_REGISTER(CashManager) {
  t.Field("cashText", &CashManager::cashText);
  t.State("totalCash", &CashManager::totalCash);
  t.Method("AddCash", &CashManager::AddCash);
  t.Method("SpendCash", &CashManager::SpendCash);
  t.Method("UpdateUI", &CashManager::UpdateUI);
}

void CashManager::Awake() {
  instance = this;
  totalCash = Prefs::GetInt(ProgressKeys::kTotalCash, 0);
  UpdateUI();
}

void CashManager::AddCash(int amount) {
  totalCash = ProgressKeys::SaturatingAdd(totalCash, amount);
  Prefs::SetInt(ProgressKeys::kTotalCash, totalCash);
  UpdateUI();
}

void CashManager::SpendCash(int amount) {
  // Widened before negating, because the negative of the lowest int does not fit in an int.
  totalCash = ProgressKeys::SaturatingAdd(totalCash, -static_cast<long long>(amount));
  Prefs::SetInt(ProgressKeys::kTotalCash, totalCash);
  UpdateUI();
}

void CashManager::UpdateUI() {
  if (cashText) cashText->text = "Cash: $" + std::to_string(totalCash);
}

}  // namespace dj
