// GameManager: a balance of its own under "PlayerCash" with a has-enough test. The first
// live manager is GameManager::Instance; a second one destroys its own object at creation.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Text;

class GameManager : public Component {
  DJ_TYPE(GameManager, Component)
 public:
  /// The first live manager; a destroyed one (a scene load) reads as none.
  static inline Ref<GameManager> Instance;

  int totalCash = 0;   ///< the cached balance ("PlayerCash", default 0)
  Ref<Text> cashText;  ///< optional

  void AddCash(int amount);
  /// Takes `amount` without testing the balance.
  void SpendCash(int amount);
  /// True when the balance is at least `amount`.
  bool HasEnoughCash(int amount) const { return totalCash >= amount; }
  /// "Cash: $" + balance, when the label is set.
  void UpdateCashUI();

 public:  // lifecycle
  void Awake() override;
  void Start() override;
};

}  // namespace dj
