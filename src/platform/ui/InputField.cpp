// Text input fields: focus, editing keys, limits and content types.
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventReflect.h"

namespace dj {

// Edits UTF-8 text as a list of code points, so that caret, selection and limit count characters
// and not bytes. While the field is focused, OnUpdateSelected feeds the frame's edits to Insert or
// HandleKey; these change a decoded copy and hand it to Commit, which stores it, refreshes the
// label and notifies. Selection drives focus: OnSelect begins an edit and OnDeselect ends it, with
// ActivateInputField saving the text that a cancel restores. Code may write the public text
// directly, so stored caret positions can be out of date and are clamped in several places.
DJ_REGISTER(InputField) {
  t.Field("text", &InputField::text);
  t.Field("characterLimit", &InputField::characterLimit);
  t.Field("contentType", &InputField::contentType);
  t.Field("lineType", &InputField::lineType);
  t.Field("textComponent", &InputField::textComponent);
  t.Field("placeholder", &InputField::placeholder);
  t.Field("readOnly", &InputField::readOnly);
  t.Field("onFocusSelectAll", &InputField::onFocusSelectAll);
  t.Field("caretBlinkRate", &InputField::caretBlinkRate);
  t.Field("caretWidth", &InputField::caretWidth);
  t.Field("caretColor", &InputField::caretColor);
  t.Field("selectionColor", &InputField::selectionColor);
  t.Field("onValueChanged", &InputField::onValueChanged);
  t.Field("onEndEdit", &InputField::onEndEdit);
  t.Field("onSubmit", &InputField::onSubmit);
}

namespace {

// Turns UTF-8 into code points. A bad lead byte, a cut-off sequence or a wrong continuation byte
// yields U+FFFD instead of an error.
std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte. For E2 82 AC, len is 3, the mask 0x0F
    // leaves 2, and two shifts by 6 give 0x20AC.
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a broken sequence only the lead byte is skipped, so E2 41 42 becomes U+FFFD, A, B and
    // the readable bytes survive.
    i += ok ? len : 1;
  }
  return out;
}

// Inverse of Decode for well-formed text. Malformed bytes do not come back: they were replaced by
// U+FFFD and are written out as that character.
std::string Encode(const std::vector<uint32_t>& cps) {
  std::string out;
  for (uint32_t c : cps) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

bool IsDigit(uint32_t c) { return c >= '0' && c <= '9'; }
// Every code point from U+00C0 up counts as a letter; Accepts adds its own ASCII check for
// Alphanumeric.
bool IsLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0xC0; }

}  // namespace

std::vector<uint32_t> InputField::Codepoints() const { return Decode(text); }

// Decides on one code point given the text so far and the index it would take. In an IntegerNumber
// field holding 12, a minus is accepted at index 0 but refused at index 1. Newline is tested first
// because the control character check would reject it.
bool InputField::Accepts(uint32_t c, const std::vector<uint32_t>& cur, int at) const {
  if (c == '\n') return lineType == LineType::MultiLineNewline;
  if (c < 0x20 || c == 0x7F) return false;
  auto has = [&](uint32_t x) { return std::find(cur.begin(), cur.end(), x) != cur.end(); };
  switch (contentType) {
    case ContentType::Standard: case ContentType::Password: return true;
    case ContentType::IntegerNumber: return IsDigit(c) || (c == '-' && at == 0 && !has('-'));
    case ContentType::DecimalNumber: return IsDigit(c) || (c == '-' && at == 0 && !has('-')) || (c == '.' && !has('.'));
    case ContentType::Alphanumeric: return IsDigit(c) || (c < 0x80 && IsLetter(c));
    case ContentType::Name: return IsLetter(c) || c == ' ' || c == '\'' || c == '-';
    case ContentType::Pin: return IsDigit(c);
  }
  return true;
}

// Single place where edited text is stored. Caret and blink are refreshed even if the text is
// unchanged, but the label update and event are then skipped. The text and label are already new
// when listeners run.
void InputField::Commit(std::vector<uint32_t> cps, bool notify) {
  std::string next = Encode(cps);
  int n = static_cast<int>(cps.size());
  caret_ = std::clamp(caret_, 0, n);
  anchor_ = std::clamp(anchor_, 0, n);
  blinkStart_ = Time::unscaledTime();
  if (next == text) return;
  text = std::move(next);
  UpdateLayout();
  if (notify) onValueChanged.Invoke(text, this, "onValueChanged");
}

void InputField::SetTextWithoutNotify(std::string value) {
  std::vector<uint32_t> in = Decode(value), out;
  for (uint32_t c : in) {
    if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
    // Each code point is checked against what was kept so far, so refused ones do not use up the
    // limit. In a DecimalNumber field, 1-2.5.3 becomes 12.53.
    if (Accepts(c, out, static_cast<int>(out.size()))) out.push_back(c);
  }
  Commit(std::move(out), false);
}

void InputField::SetText(std::string value) {
  std::string before = text;
  SetTextWithoutNotify(std::move(value));
  // Compares the filtered result, so a value that filters down to the old text raises no event.
  if (text != before) onValueChanged.Invoke(text, this, "onValueChanged");
}

void InputField::SetCaretPosition(int p) {
  int n = static_cast<int>(Codepoints().size());
  caret_ = anchor_ = std::clamp(p, 0, n);
}

void InputField::SelectAll() {
  anchor_ = 0;
  caret_ = static_cast<int>(Codepoints().size());
}

// Changes only the caller's list and the caret; the caller must Commit for the text to change.
void InputField::DeleteSelection(std::vector<uint32_t>& cps) {
  int a = std::min(caret_, anchor_), b = std::max(caret_, anchor_);
  a = std::clamp(a, 0, static_cast<int>(cps.size()));
  b = std::clamp(b, 0, static_cast<int>(cps.size()));
  cps.erase(cps.begin() + a, cps.begin() + b);
  caret_ = anchor_ = a;
}

void InputField::Insert(const std::vector<uint32_t>& typed) {
  std::vector<uint32_t> cps = Codepoints();
  // The selection goes before the limit is checked, so a full field with 3 characters selected has
  // room for 3 new ones.
  if (caret_ != anchor_) DeleteSelection(cps);
  for (uint32_t c : typed) {
    if (c == '\r') c = '\n';
    if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit) break;  // the rest is refused
    if (!Accepts(c, cps, caret_)) continue;
    cps.insert(cps.begin() + caret_, c);
    // The anchor follows the caret, or the inserted text would end up selected.
    anchor_ = ++caret_;
  }
  Commit(std::move(cps), true);
}

void InputField::HandleKey(const TextEdit& e) {
  std::vector<uint32_t> cps = Codepoints();
  const int n = static_cast<int>(cps.size());
  caret_ = std::clamp(caret_, 0, n);
  anchor_ = std::clamp(anchor_, 0, n);
  auto move = [&](int to) {
    caret_ = std::clamp(to, 0, n);
    // With Shift the anchor stays behind, which is what extends a selection.
    if (!e.shift) anchor_ = caret_;
    blinkStart_ = Time::unscaledTime();
  };
  switch (e.key) {
    case KeyCode::Backspace:
      if (readOnly) return;
      if (caret_ != anchor_) DeleteSelection(cps);
      else if (caret_ > 0) {
        cps.erase(cps.begin() + caret_ - 1);
        anchor_ = --caret_;
      }
      Commit(std::move(cps), true);
      return;
    case KeyCode::Delete:
      if (readOnly) return;
      if (caret_ != anchor_) DeleteSelection(cps);
      else if (caret_ < n) cps.erase(cps.begin() + caret_);
      Commit(std::move(cps), true);
      return;
    case KeyCode::LeftArrow:
      // A plain arrow collapses a selection to its edge instead of stepping: from 2 to 5, Left
      // goes to 2 and Right to 5.
      if (!e.shift && caret_ != anchor_) move(std::min(caret_, anchor_));
      else move(caret_ - 1);
      return;
    case KeyCode::RightArrow:
      if (!e.shift && caret_ != anchor_) move(std::max(caret_, anchor_));
      else move(caret_ + 1);
      return;
    case KeyCode::Home: move(0); return;
    case KeyCode::End: move(n); return;
    case KeyCode::A:
      if (e.control) SelectAll();
      return;
    case KeyCode::Return: case KeyCode::KeypadEnter:
      if (lineType == LineType::MultiLineNewline) {
        if (!readOnly) Insert({'\n'});
        return;
      }
      // Submit fires before the edit ends, so listeners get onSubmit first and onEndEdit after it.
      onSubmit.Invoke(text, this, "onSubmit");
      if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);  // deselecting ends the edit
      else DeactivateInputField();
      return;
    case KeyCode::Escape:
      // Must be set before deselecting, because DeactivateInputField reads it to decide whether to
      // restore the text.
      wasCanceled_ = true;
      if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
        es->SetSelectedGameObject(nullptr);
      else DeactivateInputField();
      return;
    default:
      return;
  }
}

void InputField::ActivateInputField() {
  // Returning when already focused keeps originalText_ from being overwritten in the middle of an
  // edit.
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  wasCanceled_ = false;
  originalText_ = text;
  int n = static_cast<int>(Codepoints().size());
  caret_ = n;
  anchor_ = onFocusSelectAll ? 0 : n;
  blinkStart_ = Time::unscaledTime();
  Input::StartTextInput();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Restoring goes through SetText, so onValueChanged fires if the text differs, and onEndEdit
  // then carries the restored text. wasCanceled_ stays set until the next activation, so listeners
  // can tell a cancel from a normal end.
  if (wasCanceled_) SetText(originalText_);
  focused_ = false;
  anchor_ = caret_;
  Input::StopTextInput();
  onEndEdit.Invoke(text, this, "onEndEdit");
}

void InputField::OnPointerDown(PointerEventData& data) {
  // Read before the base handler runs, so a click that gives focus keeps the selection made on
  // activation. A left click in a field already focused drops the selection and puts the caret at
  // the end.
  bool wasFocused = focused_;
  Selectable::OnPointerDown(data);
  if (wasFocused && data.button == PointerEventData::InputButton::Left) SetCaretPosition(static_cast<int>(Codepoints().size()));
}

void InputField::OnSelect(BaseEventData& data) {
  Selectable::OnSelect(data);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& data) {
  DeactivateInputField();
  Selectable::OnDeselect(data);
}

void InputField::OnUpdateSelected(BaseEventData& data) {
  if (!focused_) return;
  for (const TextEdit& e : Input::textEdits()) {
    if (!focused_) break;  // Return or Escape ended the edit
    if (e.kind == TextEdit::Kind::Text) {
      // A read-only field drops typed text but still receives keys, so caret movement and
      // selection work.
      if (!readOnly) Insert(Decode(e.text));
    } else {
      HandleKey(e);
    }
  }
  // Reached also in a frame without edits, as long as the field was focused on entry.
  data.Use();
}

void InputField::OnDisable() {
  // Disabling the field in mid-edit still stops text input and raises onEndEdit.
  DeactivateInputField();
  Selectable::OnDisable();
}

bool InputField::caretVisible() const {
  if (!focused_) return false;
  if (caretBlinkRate <= 0) return true;
  double period = 1.0 / caretBlinkRate;
  // The caret shows in the first half of each period. At 0.85 blinks per second a period is about
  // 1.18 s, so it is on for about 0.59 s. Edits and caret keys reset blinkStart_, which makes it
  // visible straight away.
  return std::fmod(Time::unscaledTime() - blinkStart_, period) < period * 0.5;
}

std::string InputField::displayText() const {
  if (contentType != ContentType::Password && contentType != ContentType::Pin) return text;
  // One asterisk per code point, so a two-byte letter still shows as one.
  return std::string(Codepoints().size(), '*');
}

void InputField::UpdateLayout() {
  if (Text* label = textComponent.get()) {
    std::string shown = displayText();
    // Written only on a difference, so a repeated layout pass leaves the label untouched. The pass
    // also picks up direct writes of text.
    if (label->text != shown) label->text = std::move(shown);
  }
  if (Graphic* p = placeholder.get()) {
    bool want = text.empty();
    if (p->enabled() != want) p->SetEnabled(want);
  }
}

}  // namespace dj
