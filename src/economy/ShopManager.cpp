// ShopManager: preview, selection, purchase, advert unlock and the message line.
#include "economy/ShopManager.h"

#include <algorithm>

#include "economy/RewardAdManager.h"
#include "flow/ProgressKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/device/Application.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RendererBounds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventReflect.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj {

DJ_REGISTER_NESTED_RECORD(ShopManager, VehicleItem, "ShopManager.VehicleItem") {
  t.Field("prefab", &ShopManager::VehicleItem::prefab);
  t.Field("price", &ShopManager::VehicleItem::price);
  t.Field("index", &ShopManager::VehicleItem::index);
}

DJ_REGISTER(ShopManager) {
  t.Field("vehicles", &ShopManager::vehicles);
  t.Field("spawnPoint", &ShopManager::spawnPoint);
  t.Field("cashText", &ShopManager::cashText);
  t.Field("priceText", &ShopManager::priceText);
  t.Field("errorText", &ShopManager::errorText);
  t.Field("lockedImage", &ShopManager::lockedImage);
  t.Field("buyButton", &ShopManager::buyButton);
  t.Field("playButton", &ShopManager::playButton);
  t.Field("rewardAdButton", &ShopManager::rewardAdButton);
  t.Field("audioSource", &ShopManager::audioSource);
  t.Field("buySFX", &ShopManager::buySFX);
  t.Field("errorSFX", &ShopManager::errorSFX);
  t.Field("unlockFXPrefab", &ShopManager::unlockFXPrefab);
  t.Field("rotationSpeed", &ShopManager::rotationSpeed);
  t.Field("onVehicleUnlocked", &ShopManager::onVehicleUnlocked);
  t.State("currentVehicle", &ShopManager::currentVehicle);
  t.State("currentIndex", &ShopManager::currentIndex);
  t.State("lastTouchPos", &ShopManager::lastTouchPos);
  t.State("dragging", &ShopManager::dragging);
  t.Method("NextVehicle", &ShopManager::NextVehicle);
  t.Method("PrevVehicle", &ShopManager::PrevVehicle);
  t.Method("ShowVehicle", &ShopManager::ShowVehicle);
  t.Method("BuyVehicle", &ShopManager::BuyVehicle);
  t.Method("UnlockWithRewardAd", &ShopManager::UnlockWithRewardAd);
  t.Method("PlayGame", &ShopManager::PlayGame);
  t.Method("UpdateUI", &ShopManager::UpdateUI);
  t.Method("UpdateCashUI", &ShopManager::UpdateCashUI);
  t.Method("PlayUnlockEffect", &ShopManager::PlayUnlockEffect);
  t.Method("ShowError", &ShopManager::ShowError);
}

bool ShopManager::VehicleItem::IsUnlocked() const { return Prefs::GetInt(ProgressKeys::VehicleUnlocked(index), 0) == 1; }

void ShopManager::Start() {
  if (vehicles.empty()) {
    Log::Error("Economy", gameObject()->name() + ": ShopManager.vehicles is empty; the shop shows nothing");
    return;
  }
  currentIndex = Prefs::GetInt(ProgressKeys::kSelectedVehicle, 0);
  if (currentIndex < 0 || currentIndex >= static_cast<int>(vehicles.size())) currentIndex = 0;
  if (!Prefs::HasKey(ProgressKeys::kCash)) Prefs::SetInt(ProgressKeys::kCash, 500);
  UpdateCashUI();
  ShowVehicle(currentIndex);
  if (errorText) {
    SetErrorAlpha(0);
    errorText->gameObject()->SetActive(false);
  }
  if (rewardAdButton) rewardAdButton->onClick.AddListener([this] { UnlockWithRewardAd(); }, this);
}

void ShopManager::NextVehicle() {
  if (vehicles.empty()) return;
  currentIndex = (currentIndex + 1) % static_cast<int>(vehicles.size());
  ShowVehicle(currentIndex);
}

void ShopManager::PrevVehicle() {
  if (vehicles.empty()) return;
  int n = static_cast<int>(vehicles.size());
  currentIndex = (currentIndex + n - 1) % n;
  ShowVehicle(currentIndex);
}

void ShopManager::ShowVehicle(int index) {
  if (index < 0 || index >= static_cast<int>(vehicles.size())) return;
  currentIndex = index;
  if (currentVehicle) Destroy(currentVehicle.get());
  currentVehicle = nullptr;
  SceneObject* prefab = vehicles[static_cast<size_t>(index)].prefab.get();
  if (!prefab) {
    Log::Error("Economy", gameObject()->name() + ": ShopManager.vehicles[" + std::to_string(index) +
                              "].prefab is missing; no preview");
  } else if (!spawnPoint) {
    Log::Error("Economy", gameObject()->name() + ": ShopManager.spawnPoint is not set; no preview");
  } else {
    SceneObject* copy = Instantiate(*prefab, spawnPoint->transform().position(), Quaternion::identity());
    if (copy) {
      copy->transform().SetLocalScale({1, 1, 1});
      copy->transform().SetLocalRotation(Quaternion::identity());
      Bounds b = GetCombinedBounds(*copy);
      Vector3 p = copy->transform().position();
      // The lowest point of the model rests where the pivot stood.
      p.y += p.y - b.min().y;
      copy->transform().SetPosition(p);
      DisablePhysics(*copy);
      currentVehicle = copy;
    }
  }
  Prefs::SetInt(ProgressKeys::kSelectedVehicle, index);
  UpdateUI();
}

Bounds ShopManager::GetCombinedBounds(const SceneObject& object) {
  if (auto b = RendererBounds::Enclosing(object, false, true)) return *b;
  return Bounds(object.transform().position());
}

void ShopManager::DisablePhysics(SceneObject& object) {
  if (auto* body = object.GetComponent<Rigidbody>()) {
    body->isKinematic = true;
    body->detectCollisions = false;
  }
  for (Collider* c : object.GetComponentsInChildren<Collider>(true)) c->SetEnabled(false);
  if (auto* controller = object.GetComponent<ZVK_CarControllerV4>()) controller->SetEnabled(false);
  for (ZVK_WheelCollider* w : object.GetComponentsInChildren<ZVK_WheelCollider>(true)) {
    w->SetEnabled(false);
    // A disabled wheel hides its model (the wheel's own rule for a lost wheel); a preview
    // keeps its wheels on show.
    if (SceneObject* model = w->wheelModel.get()) model->SetActive(true);
  }
}

void ShopManager::UpdateUI() {
  if (vehicles.empty()) return;
  const VehicleItem& item = vehicles[static_cast<size_t>(currentIndex)];
  bool owned = item.IsUnlocked();
  if (priceText) priceText->text = owned ? "Unlocked" : "$" + std::to_string(item.price);
  if (buyButton) buyButton->gameObject()->SetActive(!owned);
  if (rewardAdButton) rewardAdButton->gameObject()->SetActive(!owned);
  if (playButton) playButton->SetInteractable(owned);
  if (lockedImage) lockedImage->SetActive(!owned);
  UpdateCashUI();
}

void ShopManager::UpdateCashUI() {
  if (cashText) cashText->text = "$" + std::to_string(Prefs::GetInt(ProgressKeys::kCash, 0));
}

void ShopManager::BuyVehicle() {
  if (vehicles.empty()) return;
  const VehicleItem& item = vehicles[static_cast<size_t>(currentIndex)];
  int cash = Prefs::GetInt(ProgressKeys::kCash, 0);
  if (item.IsUnlocked()) return;
  if (cash < item.price) {
    ShowError("Not enough Cash!");
    PlaySound(errorSFX.get());
    return;
  }
  // Both writes land in the same frame, so the store commits them in one transaction:
  // a kill never leaves the money spent without the vehicle, or the other way round.
  Prefs::SetInt(ProgressKeys::kCash, cash - item.price);
  Prefs::SetInt(ProgressKeys::VehicleUnlocked(item.index), 1);
  UpdateCashUI();
  UpdateUI();
  PlaySound(buySFX.get());
  PlayUnlockEffect();
  onVehicleUnlocked.Invoke(this, "onVehicleUnlocked");
}

void ShopManager::UnlockWithRewardAd() {
  if (vehicles.empty()) return;
  const int index = vehicles[static_cast<size_t>(currentIndex)].index;
  if (vehicles[static_cast<size_t>(currentIndex)].IsUnlocked()) {
    ShowError("Already unlocked!");
    return;
  }
  if (Application::internetReachability() == NetworkReachability::NotReachable) {
    ShowError("⚠️ No Internet Connection!");
    return;
  }
  RewardAdManager* ads = RewardAdManager::Instance.get();
  if (!ads) return;
  Ref<ShopManager> shop = this;
  ads->ShowRewardedAd(
      [shop, index] {
        // The vehicle of the request, whatever the shop shows now (or if it is gone).
        Prefs::SetInt(ProgressKeys::VehicleUnlocked(index), 1);
        ShopManager* s = shop.get();
        if (!s) return;
        s->UpdateUI();
        s->PlayUnlockEffect();
        s->PlaySound(s->buySFX.get());
        s->ShowError("🎉 Vehicle Unlocked with Ad!");
        s->onVehicleUnlocked.Invoke(s, "onVehicleUnlocked");
      },
      [shop] {
        if (ShopManager* s = shop.get()) s->ShowError("Ad not ready. Try again!");
      });
}

void ShopManager::PlayGame() { SceneManager::LoadScene("Level1"); }

void ShopManager::PlaySound(AudioClip* clip) {
  if (clip && audioSource) audioSource->PlayOneShot(clip);
}

void ShopManager::PlayUnlockEffect() {
  if (!unlockFXPrefab || !currentVehicle) return;
  SceneObject* fx = Instantiate(*unlockFXPrefab, currentVehicle->transform().position() + Vector3{0, 1.5f, 0},
                                Quaternion::identity());
  if (fx) Destroy(fx, 3);
}

void ShopManager::ShowError(std::string message) {
  if (!errorText) return;
  // The line must be active for the fade to run on it; the sequence belongs to the shop.
  if (!isActiveAndEnabled()) return;
  StartSequence(FadeMessage(std::move(message)));
}

void ShopManager::SetErrorAlpha(float alpha) {
  if (!errorText) return;
  Color c = errorText->color;
  c.a = alpha;
  errorText->color = c;
}

Sequence ShopManager::FadeMessage(std::string message) {
  if (!errorText) co_return;
  errorText->text = std::move(message);
  SetErrorAlpha(0);
  errorText->gameObject()->SetActive(true);
  float t = 0;
  do {
    t += 2 * Time::deltaTime();
    SetErrorAlpha(std::clamp(t, 0.0f, 1.0f));
    co_await NextFrame();
  } while (t < 1);
  co_await WaitForSeconds(1.5);
  t = 1;
  do {
    t -= 2 * Time::deltaTime();
    SetErrorAlpha(std::clamp(t, 0.0f, 1.0f));
    co_await NextFrame();
  } while (t > 0);
  if (errorText) errorText->gameObject()->SetActive(false);
}

void ShopManager::Update() {
  if (Input::touchCount() == 1) {
    const Touch& touch = Input::touches()[0];
    if (touch.phase == Touch::Phase::Began) {
      dragging = true;
      lastTouchPos = touch.position;
    } else if (touch.phase == Touch::Phase::Ended || touch.phase == Touch::Phase::Canceled) {
      dragging = false;
    } else if (dragging && currentVehicle && touch.phase == Touch::Phase::Moved) {
      float dx = touch.position.x - lastTouchPos.x;
      currentVehicle->transform().Rotate(Vector3::up(), rotationSpeed * dx * -0.5f, Transform::Space::World);
      lastTouchPos = touch.position;
    }
  }
  if (!dragging && currentVehicle)
    currentVehicle->transform().Rotate(Vector3::up(), 20 * Time::deltaTime(), Transform::Space::World);
}

}  // namespace dj
