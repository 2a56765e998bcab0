// CashDisplay: shows the "Cash" balance ("$500") and follows every change of it within a
// frame, whoever made it (level rewards, the shop, paid button actions).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace dj {

class Text;

class CashDisplay : public Component {
  DJ_TYPE(CashDisplay, Component)
 public:
  Ref<Text> cashText;  ///< required; without it one error line and nothing is shown

 public:  // lifecycle
  void Start() override;
  void Update() override;

 private:
  int shown_ = 0;
  bool written_ = false;
  std::string buffer_;
};

}  // namespace dj
