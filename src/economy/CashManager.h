// CashManager: the balance the vehicle carousel spends from, kept under "TotalCash". Read
// once at creation; every add or spend writes it back and refreshes the optional label
// ("Cash: $250"). The most recently created manager is CashManager::instance.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Text;

class CashManager : public Component {
  DJ_TYPE(CashManager, Component)
 public:
  /// The most recently created manager (reads as none once it is destroyed).
  static inline Ref<CashManager> instance;

  Ref<Text> cashText;  ///< optional
  int totalCash = 0;   ///< the cached balance ("TotalCash", default 0)

  /// Adds `amount` (may be negative) and stores the balance. The sum saturates at the
  /// int range instead of wrapping.
  void AddCash(int amount);
  /// Takes `amount` without testing the balance: callers test GetCash() first.
  void SpendCash(int amount);
  int GetCash() const { return totalCash; }
  /// "Cash: $" + balance, when the label is set.
  void UpdateUI();

 public:  // lifecycle
  void Awake() override;
};

}  // namespace dj
