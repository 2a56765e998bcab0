// SavePlayerName: trimming, storing, the message, the tint and the sound.
#include "show/SavePlayerName.h"

#include "show/DJNameDisplay.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Mathf.h"
#include "platform/core/text/TextFormat.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

namespace dj {

// Fills the name field from Prefs at start and, when SaveName runs, trims the text, stores it and
// gives feedback through the log, a button tint and a sound. Start and SaveName share kNameKey, so
// a name saved earlier is what the field offers next time. The tint is undone by the FadeBack
// sequence, which goes on over later frames after SaveName has returned.
DJ_REGISTER(SavePlayerName) {
  t.Field("nameInput", &SavePlayerName::nameInput);
  t.Field("saveButton", &SavePlayerName::saveButton);
  t.Field("buttonImage", &SavePlayerName::buttonImage);
  t.Field("maxCharacters", &SavePlayerName::maxCharacters);
  t.Field("successColor", &SavePlayerName::successColor);
  t.Field("defaultColor", &SavePlayerName::defaultColor);
  t.Field("fadeBackDelay", &SavePlayerName::fadeBackDelay);
  t.Field("fadeDuration", &SavePlayerName::fadeDuration);
  t.Field("audioSource", &SavePlayerName::audioSource);
  t.Field("successClip", &SavePlayerName::successClip);
  t.Method("SaveName", &SavePlayerName::SaveName);
}

void SavePlayerName::Start() {
  if (InputField* field = nameInput.get()) {
    field->characterLimit = maxCharacters;
    // The field shows the name in use, so a player edits it rather than typing it again.
    if (field->text.empty()) field->text = Prefs::GetString(kNameKey, DJNameDisplay::kDefaultName);
  }
  if (Image* image = buttonImage.get()) image->color = defaultColor;
}

void SavePlayerName::SaveName() {
  // A missing input field gives an empty string, so it ends in the same refusal as a blank entry
  // and the stored name stays as it was.
  const std::string name = nameInput ? TextFormat::Trim(nameInput->text) : std::string();
  if (name.empty()) {
    Log::Info("Show", "❌ Name field is empty.");
    return;
  }
  Prefs::SetString(kNameKey, name);
  if (Status saved = Prefs::Save(); !saved) Log::Warning("Show", "PlayerName not written to storage: " + saved.error());
  Log::Info("Show", "✅ Player Name Saved: " + name);
  if (Image* image = buttonImage.get()) {
    image->color = successColor;
    StartSequence(FadeBack(image));
  }
  if (AudioSource* source = audioSource.get(); source && successClip) source->PlayOneShot(successClip.get());
}

// Takes a Ref because the image may be destroyed during a wait; it is tested again after each one
// before use.
Sequence SavePlayerName::FadeBack(Ref<Image> image) {
  co_await WaitForSeconds(fadeBackDelay);
  if (!image) co_return;
  const Color start = image->color;
  float elapsed = 0;
  while (elapsed < fadeDuration) {
    elapsed += Time::deltaTime();
    if (!image) co_return;
    // Time advances before the colour is set, so with fadeDuration 1 and frames of 0.25 s the mix
    // is 0.25, 0.5, 0.75, then 1. Clamp01 keeps a long last frame from overshooting defaultColor.
    image->color = start + (defaultColor - start) * Mathf::Clamp01(elapsed / fadeDuration);
    co_await NextFrame();
  }
  // Needed when fadeDuration is zero or less: the loop is skipped and the success tint would
  // otherwise stay.
  if (image) image->color = defaultColor;
}

}  // namespace dj
