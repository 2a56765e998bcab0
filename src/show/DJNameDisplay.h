// DJNameDisplay: the glowing caption over the DJ vehicle. Before its first frame it reads
// the stored "PlayerName" ("DJ Player" when absent), gives its 3D label a glowing font
// material of its own and types the name out one character at a time.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Color.h"

namespace dj {

class TextMesh;

class DJNameDisplay : public Component {
  DJ_TYPE(DJNameDisplay, Component)
 public:
  Ref<TextMesh> textMesh;       ///< the caption; taken from this object when not set
  /// s per character, kept to a schedule from the start (character n is due at n × typeSpeed);
  /// a character above U+FFFF counts two, as two UTF-16 units.
  float typeSpeed = 0.05f;
  Color glowColor{0, 1, 1, 1};  ///< "_GlowColor" of the caption's material
  float glowPower = 0.5f;       ///< "_GlowPower" of the caption's material

  // State.
  std::string fullText;  ///< the name being typed

  /// Shown when no name has been saved.
  static constexpr const char* kDefaultName = "DJ Player";

 public:  // lifecycle
  void Start() override;

 private:
  Sequence TypeText();
};

}  // namespace dj
