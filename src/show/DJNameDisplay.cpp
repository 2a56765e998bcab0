// DJNameDisplay: the stored name, the glow material and the typewriter.
#include "show/DJNameDisplay.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"
#include "show/SavePlayerName.h"

namespace dj {

DJ_REGISTER(DJNameDisplay) {
  t.Field("textMesh", &DJNameDisplay::textMesh);
  t.Field("typeSpeed", &DJNameDisplay::typeSpeed);
  t.Field("glowColor", &DJNameDisplay::glowColor);
  t.Field("glowPower", &DJNameDisplay::glowPower);
  t.State("fullText", &DJNameDisplay::fullText);
}

namespace {
// Seconds a character may come early: absorbs the float rounding of typeSpeed and of the
// clock, far below a frame.
constexpr double kDueSlack = 1e-4;

// Length in bytes of the UTF-8 sequence starting with `lead` (1 for a stray byte).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}
}  // namespace

void DJNameDisplay::Start() {
  if (!textMesh) textMesh = GetComponent<TextMesh>();
  fullText = Prefs::GetString(SavePlayerName::kNameKey, kDefaultName);
  if (TextMesh* label = textMesh.get()) {
    if (Material* m = label->material()) {
      m->EnableKeyword("GLOW_ON");
      m->SetColor("_GlowColor", glowColor);
      m->SetFloat("_GlowPower", glowPower);
    }
  }
  StartSequence(TypeText());
}

Sequence DJNameDisplay::TypeText() {
  if (textMesh) {
    textMesh->text.clear();
    textMesh->text.reserve(fullText.size());
  }
  // Whole characters are appended, so the label never shows half of one; a character
  // outside the basic plane (two UTF-16 units) holds for two steps, keeping the pace per
  // unit. Each character is due at (units so far) x typeSpeed after the start, so the
  // rounding of each wait to whole frames does not add up over the name.
  const double start = Time::timeAsDouble();
  int units = 0;
  for (size_t i = 0; i < fullText.size();) {
    const size_t n = std::min(SequenceLength(static_cast<unsigned char>(fullText[i])), fullText.size() - i);
    if (!textMesh) co_return;
    textMesh->text.append(fullText, i, n);
    i += n;
    units += n == 4 ? 2 : 1;
    const double wait = start + units * static_cast<double>(typeSpeed) - Time::timeAsDouble();
    co_await WaitForSeconds(std::max(0.0, wait - kDueSlack));
  }
}

}  // namespace dj
