// MultiButtonEventManager: paid button actions. Each action costs "Cash" and switches a
// list of scene objects on or off — for a minute (temporary), or for good (permanent,
// saved under "PersistentObj_<uniqueID>" and restored when the scene starts). A shortage
// shows "❌ Not enough coins for <name>!\nNeed ₹<cost>, You have ₹<held>" with a fade.
// The manager reads "Cash" once as it starts and works on that copy afterwards.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Text;
class AudioSource;
class AudioClip;
class Button;
class ParticleSystem;
class Camera;

class MultiButtonEventManager : public Component {
  DJ_TYPE(MultiButtonEventManager, Component)
 public:
  /// One object switched by an action.
  struct EventTarget {
    static const TypeInfo& StaticType();
    std::string uniqueID;            ///< key stem; empty: never saved
    Ref<SceneObject> targetObject;   ///< the object switched (empty: skipped)
    bool enable = false;             ///< the state the action sets
    bool temporary = false;          ///< back to the previous state 60 s (scaled) later
    bool permanent = false;          ///< saved and restored at the next scene start
  };
  /// One paid action, started by its button.
  struct EventAction {
    static const TypeInfo& StaticType();
    std::string eventName;           ///< named in the shortage message
    Ref<Button> triggerButton;       ///< optional
    int coinCost = 0;
    std::vector<EventTarget> targets;
    Ref<ParticleSystem> successFX;   ///< optional
    Ref<AudioClip> successSFX;       ///< optional
    Ref<AudioClip> errorSFX;         ///< optional
    Ref<Camera> gameplayCamera;      ///< optional: switched off during cameraFreezeTime
    float cameraFreezeTime = 1.5f;   ///< s, scaled
  };

  /// How long a temporary switch lasts, in seconds of scaled time.
  static constexpr float kTemporaryDuration = 60;

  std::vector<EventAction> eventActions;
  Ref<Text> coinText;            ///< optional: "₹" + currentCoins
  Ref<Text> errorText;           ///< optional: the shortage message
  Ref<AudioSource> audioSource;  ///< optional: plays the action sounds
  int currentCoins = 0;          ///< the working copy of "Cash" (state)

  void UpdateCoinUI();
  void ShowError(std::string eventName, int required, int current);
  void PlaySound(AudioClip* clip);
  /// Runs an action: spend, freeze the camera, switch the targets, effects.
  Sequence TriggerAction(EventAction action);
  Sequence RevertObjectAfterDelay(Ref<SceneObject> obj, bool originalState, float delay);
  Sequence FadeError();
  Sequence PunchCoinUI();
  /// Starts the action at `index` of eventActions as its button would (out of range: nothing).
  void TriggerActionAt(int index);

 public:  // lifecycle
  void Start() override;

 private:
  SequenceHandle fade_;
  SequenceHandle punch_;
  Vector3 punchBase_;
};

}  // namespace dj
