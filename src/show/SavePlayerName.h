// SavePlayerName: the name entry of the menu. Saving trims the typed name, stores it under
// "PlayerName" (flushed to disk at once), logs "✅ Player Name Saved: <name>", tints the
// button green for a moment and plays a success sound. A blank entry is refused with
// "❌ Name field is empty.".
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Color.h"

namespace dj {

class AudioClip;
class AudioSource;
class Button;
class Image;
class InputField;

class SavePlayerName : public Component {
  DJ_TYPE(SavePlayerName, Component)
 public:
  Ref<InputField> nameInput;       ///< required for saving
  Ref<Button> saveButton;          ///< its click is bound to SaveName in the scene
  Ref<Image> buttonImage;          ///< optional; tinted on success
  int maxCharacters = 12;          ///< character limit of the input field
  Color successColor{0, 1, 0, 1};  ///< tint after a successful save
  Color defaultColor{1, 1, 1, 1};  ///< the button's normal tint
  float fadeBackDelay = 2;         ///< s the success tint stays
  float fadeDuration = 1;          ///< s of the fade back to normal
  Ref<AudioSource> audioSource;    ///< optional; plays successClip
  Ref<AudioClip> successClip;      ///< optional

  /// The store key of the player's name.
  static constexpr const char* kNameKey = "PlayerName";

  void SaveName();

 public:  // lifecycle
  void Start() override;

 private:
  Sequence FadeBack(Ref<Image> image);
};

}  // namespace dj
