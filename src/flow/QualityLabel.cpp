// QualityLabel: the label follows QualitySettings' current level.
#include "flow/QualityLabel.h"

#include "platform/core/Reflect.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Text.h"

namespace dj {

// Polls the quality level every frame and rewrites the text only when it differs from shown_, so a
// change made anywhere is picked up without a notification.
DJ_REGISTER(QualityLabel) {
  t.Field("label", &QualityLabel::label);
  t.Field("prefix", &QualityLabel::prefix);
}

void QualityLabel::Update() {
  const int level = QualitySettings::GetQualityLevel();
  if (level == shown_ || !label) return;
  // Recorded only once a label exists, so a label assigned later still gets its text.
  shown_ = level;
  const auto names = QualitySettings::names();
  label->text = prefix + (level >= 0 && level < static_cast<int>(names.size()) ? names[static_cast<size_t>(level)] : "?");
}

}  // namespace dj
