// A headless engine for the economy tests: physics, the house-advertisement provider with
// the headless presenter (short countdowns), an empty in-memory store, a captured log and
// helpers that build a shop or a carousel in code over vehicle templates made in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/CashManager.h"
#include "economy/RewardAdManager.h"
#include "economy/ShopManager.h"
#include "economy/VehicleShopCarousel.h"
#include "flow/PopupManager.h"
#include "platform/ads/AdsModule.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataModule.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/device/Application.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace dj::test {

inline AdSettings FastAds() {
  AdSettings s;
  s.loadLatencyFrames = 1;
  s.loadLatencySeconds = 0;
  s.rewardedCountdownSeconds = 0.5f;
  s.interstitialCountdownSeconds = 0.5f;
  return s;
}

class EconomyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::DeleteAll();
    Application::SetInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    engine.AddModule(&ads);
    Time::SetTimeScale(1);  // global: a paused test must not leak into the next
    log.Clear();
  }
  void TearDown() override {
    Prefs::DeleteAll();
    Application::SetInternetReachabilityOverride(std::nullopt);
  }

  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Tick(dt);
  }
  void Seconds(double s, double dt = 1.0 / 60) { Frames(static_cast<int>(s / dt + 0.5), dt); }

  SceneObject* Object(const std::string& name, Transform* parent = nullptr) {
    return engine.activeScene().CreateObject(name, parent);
  }
  Text* Label(const std::string& name) { return Object(name)->AddComponent<Text>(); }
  Button* MakeButton(const std::string& name) { return Object(name)->AddComponent<Button>(); }

  /// A vehicle template (no callbacks in the template scene): a body with a box collider
  /// and a child model whose box spans `bottom` .. `bottom` + 1 above the pivot.
  SceneObject* VehicleTemplate(const std::string& name, float bottom = 0) {
    SceneObject* root = engine.templateScene().CreateObject(name);
    root->AddComponent<Rigidbody>();
    root->AddComponent<BoxCollider>();
    SceneObject* model = engine.templateScene().CreateObject("Model", &root->transform());
    auto mesh = std::make_unique<Mesh>();
    mesh->SetVertices({{-0.5f, bottom, -1}, {0.5f, bottom + 1, 1}, {0.5f, bottom, 1}});
    mesh->triangles = {0, 1, 2};
    mesh->RecalculateBounds();
    model->AddComponent<MeshFilter>()->SetMesh(mesh.get());
    model->AddComponent<MeshRenderer>();
    meshes.push_back(std::move(mesh));
    return root;
  }

  /// A shop over vehicles of these prices (index = position), fields all set; it starts
  /// in the next frame.
  ShopManager* MakeShop(const std::vector<int>& prices, float bottom = 0) {
    SceneObject* o = Object("Shop");
    auto* shop = o->AddComponent<ShopManager>();
    for (size_t i = 0; i < prices.size(); ++i)
      shop->vehicles.push_back({VehicleTemplate("Car" + std::to_string(i), bottom), prices[i], static_cast<int>(i)});
    SceneObject* spot = Object("Spot");
    spot->transform().SetPosition({0, 1, 0});
    shop->spawnPoint = spot;
    shop->cashText = Label("CashText");
    shop->priceText = Label("PriceText");
    shop->errorText = Label("ErrorText");
    shop->lockedImage = Object("Locked");
    shop->buyButton = MakeButton("Buy");
    shop->playButton = MakeButton("Play");
    shop->rewardAdButton = MakeButton("RewardAd");
    return shop;
  }

  VehicleShopCarousel* MakeCarousel(const std::vector<std::pair<std::string, int>>& vehicles) {
    SceneObject* o = Object("Carousel");
    auto* c = o->AddComponent<VehicleShopCarousel>();
    for (auto& [id, price] : vehicles) c->vehicles.push_back({id, VehicleTemplate(id), price});
    c->previewSpawnPoint = Object("Spot");
    c->vehicleNameText = Label("Name");
    c->leftArrow = MakeButton("Left");
    c->rightArrow = MakeButton("Right");
    c->buyButton = MakeButton("Buy");
    c->selectButton = MakeButton("Select");
    c->buyButtonText = Label("BuyLabel");
    c->lockedIcon = Object("Lock");
    auto* wallet = Object("Wallet")->AddComponent<CashManager>();
    (void)wallet;
    SceneObject* popupHost = Object("Popups");
    SceneObject* popup = Object("Popup");
    popupText = popup->AddComponent<Text>();
    // Fields first, then the component's Awake sees them: add on an inactive host.
    popupHost->SetActive(false);
    auto* pm = popupHost->AddComponent<PopupManager>();
    pm->popupObject = popup;
    pm->popupText = popupText;
    popupHost->SetActive(true);
    popupObject = popup;
    return c;
  }

  /// The loaded rewarded advertisement of a manager made now (frames until it loaded).
  RewardAdManager* MakeAdManager() {
    auto* m = Object("RewardAds")->AddComponent<RewardAdManager>();
    Frames(3);
    return m;
  }

  AdsModule ads{FastAds()};  // before the engine: a module must outlive it
  Engine engine;
  PhysicsModule physics{engine};
  LogCapture log;
  std::vector<std::unique_ptr<Mesh>> meshes;
  Text* popupText = nullptr;
  SceneObject* popupObject = nullptr;
};

}  // namespace dj::test
