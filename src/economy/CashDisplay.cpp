// CashDisplay: per-frame "$" + "Cash".
#include "economy/CashDisplay.h"

#include "flow/ProgressKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/ui/Text.h"

namespace dj {

DJ_REGISTER(CashDisplay) { t.Field("cashText", &CashDisplay::cashText); }

void CashDisplay::Start() {
  if (!cashText) Log::Error("Economy", gameObject()->name() + ": CashDisplay.cashText is not set");
  buffer_.reserve(16);
}

void CashDisplay::Update() {
  if (!cashText) return;
  int cash = Prefs::GetInt(ProgressKeys::kCash, 0);
  // Rewritten only on a change, so a steady frame builds no new text.
  if (written_ && cash == shown_ && cashText->text == buffer_) return;
  buffer_ = "$" + std::to_string(cash);
  cashText->text = buffer_;
  shown_ = cash;
  written_ = true;
}

}  // namespace dj
