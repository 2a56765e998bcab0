// InputField: a text box. Selecting it (a click, or code) focuses it; typed text and
// editing keys of each frame go in at the caret: Backspace, Delete, Left/Right (with
// Shift to select), Home, End, Ctrl+A; Return submits (single line), Escape cancels and
// restores the text. Focus ends with onEndEdit(text). The characterLimit counts Unicode
// code points: with a limit of 12 the 13th typed character is refused. Direct writes of
// `text` are not checked or notified; SetText is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace dj {

class Text;
struct TextEdit;

class InputField : public Selectable, public IUpdateSelectedHandler, public ILayoutController {
  DJ_TYPE(InputField, Selectable)
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Password, Pin };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  std::string text;
  /// 0: no limit; otherwise the most code points the field holds.
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  /// The label showing the text (masked for passwords and pins).
  Ref<Text> textComponent;
  /// Shown while the text is empty.
  Ref<Graphic> placeholder;
  bool readOnly = false;
  bool onFocusSelectAll = true;
  float caretBlinkRate = 0.85f;  ///< blinks per second; 0 keeps it on
  int caretWidth = 1;
  Color caretColor{0.196f, 0.196f, 0.196f, 1};
  Color selectionColor{0.659f, 0.808f, 1.0f, 0.753f};
  UIEvent<std::string> onValueChanged;
  UIEvent<std::string> onEndEdit;
  UIEvent<std::string> onSubmit;

  bool isFocused() const { return focused_; }
  bool wasCanceled() const { return wasCanceled_; }
  /// Caret and selection in code points from the start.
  int caretPosition() const { return caret_; }
  int selectionAnchorPosition() const { return anchor_; }
  void SetCaretPosition(int position);
  void SelectAll();
  /// Applies the limit and content type; notifies onValueChanged when it changes.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);
  void ActivateInputField();
  void DeactivateInputField();
  /// Whether the caret shows now (blinking while focused).
  bool caretVisible() const;
  /// The text as the label shows it.
  std::string displayText() const;

  void OnPointerDown(PointerEventData& data) override;
  void OnSelect(BaseEventData& data) override;
  void OnDeselect(BaseEventData& data) override;
  void OnUpdateSelected(BaseEventData& data) override;
  void UpdateLayout() override;
  int layoutOrder() const override { return 2; }
  void OnDisable() override;

 private:
  bool Accepts(uint32_t codepoint, const std::vector<uint32_t>& current, int at) const;
  void Insert(const std::vector<uint32_t>& cps);
  void DeleteSelection(std::vector<uint32_t>& cps);
  void HandleKey(const TextEdit& edit);
  void Commit(std::vector<uint32_t> cps, bool notify);
  std::vector<uint32_t> Codepoints() const;

  bool focused_ = false;
  bool wasCanceled_ = false;
  int caret_ = 0, anchor_ = 0;
  std::string originalText_;
  double blinkStart_ = 0;
};

DJ_ENUM(InputField::ContentType, "Standard", "IntegerNumber", "DecimalNumber", "Alphanumeric", "Name", "Password", "Pin");
DJ_ENUM(InputField::LineType, "SingleLine", "MultiLineSubmit", "MultiLineNewline");

}  // namespace dj
