// ShopManager: the vehicle shop. One vehicle at a time stands as a turning preview with
// its physics switched off; showing a vehicle also selects it ("SelectedVehicle" = its
// position, which the level spawner reads). Buying spends "Cash" and owns
// "VehicleUnlocked_<index>"; a rewarded advert owns it for free. Messages fade in and out
// on one text line. Drag one finger to turn the preview; otherwise it idles round.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Bounds.h"
#include "platform/core/math/Vector.h"
#include "platform/ui/UIEvent.h"

namespace dj {

class AudioClip;
class AudioSource;
class Button;
class Text;

class ShopManager : public Component {
  DJ_TYPE(ShopManager, Component)
 public:
  /// One vehicle on sale.
  struct VehicleItem {
    DJ_RECORD(VehicleItem)
    Ref<SceneObject> prefab;  ///< the vehicle to show
    int price = 0;            ///< cost in "Cash"
    int index = 0;            ///< number in "VehicleUnlocked_<index>" (the position, by our lists)
    /// Owned: "VehicleUnlocked_<index>" holds exactly 1.
    bool IsUnlocked() const;
  };

  std::vector<VehicleItem> vehicles;  ///< display order (non-empty)
  Ref<SceneObject> spawnPoint;        ///< required: where previews stand
  Ref<SceneObject> currentVehicle;    ///< the preview now shown
  int currentIndex = 0;               ///< position of the shown vehicle
  Ref<Text> cashText;                 ///< required
  Ref<Text> priceText;                ///< required
  Ref<Text> errorText;                ///< optional: the fading message line
  Ref<SceneObject> lockedImage;       ///< required: shown while not owned
  Ref<Button> buyButton;              ///< required
  Ref<Button> playButton;             ///< required
  Ref<Button> rewardAdButton;         ///< required
  Ref<AudioSource> audioSource;       ///< optional
  Ref<AudioClip> buySFX;              ///< optional
  Ref<AudioClip> errorSFX;            ///< optional
  Ref<SceneObject> unlockFXPrefab;    ///< optional celebration effect
  float rotationSpeed = 3;            ///< drag factor (degrees per pixel × 0.5)
  Vector2 lastTouchPos;               ///< last touch position seen while dragging
  bool dragging = false;              ///< a one-finger drag is in progress
  /// Raised after a vehicle became owned (bought or by advert), while the shop exists.
  UIEvent<> onVehicleUnlocked;

  void NextVehicle();
  void PrevVehicle();
  /// Replaces the preview with vehicles[index], stores it as selected and refreshes.
  void ShowVehicle(int index);
  /// Buys the shown vehicle with "Cash" ("Not enough Cash!" when short; nothing if owned).
  void BuyVehicle();
  /// Asks for a rewarded advert that owns the vehicle shown now (even if the player
  /// moves on before the reward).
  void UnlockWithRewardAd();
  /// Loads "Level1".
  void PlayGame();
  void UpdateUI();
  void UpdateCashUI();
  void PlaySound(AudioClip* clip);
  void PlayUnlockEffect();
  /// Fades `message` in on the message line, holds it 1.5 s and fades it out.
  void ShowError(std::string message);
  /// Union of the world boxes of every renderer below `object`; an empty box at its
  /// position when it has none.
  static Bounds GetCombinedBounds(const SceneObject& object);
  /// Kinematic body without collisions, colliders, vehicle controller and wheels off.
  static void DisablePhysics(SceneObject& object);

 public:  // lifecycle
  void Start() override;
  void Update() override;

 private:
  Sequence FadeMessage(std::string message);
  void SetErrorAlpha(float alpha);
};

}  // namespace dj
