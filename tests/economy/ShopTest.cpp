// ShopManager: the starting money, the selection it stores, buying, the advert unlock
// and its refusals, and the preview standing on the stand with its physics off.
#include <cmath>

#include "EconomyFixture.h"
#include "flow/ProgressKeys.h"
#include "flow/VehicleSpawner.h"
#include "platform/input/InputInjector.h"
#include "platform/physics/WheelCollider.h"
#include "vehicle/controller/ZVK_WheelCollider.h"
#include "platform/input/InputModule.h"
#include "platform/render/RendererBounds.h"

namespace dj::test {
namespace {

using Shop = EconomyTest;

// An empty `stored` means the key is absent, which is not the same as a stored 0: a player who has
// spent everything stays at 0 and does not get the 500 again.
struct SeedCase { std::optional<int> stored; int expected; };
class ShopSeed : public EconomyTest, public ::testing::WithParamInterface<SeedCase> {};

TEST_P(ShopSeed, StartingCashOnlyWhileTheKeyIsAbsent) {
  if (GetParam().stored) Prefs::SetInt("Cash", *GetParam().stored);
  ShopManager* shop = MakeShop({250});
  Frames(1);
  int expected = GetParam().expected;
  // The default of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(Prefs::GetInt("Cash", -1), expected);
  EXPECT_EQ(shop->cashText->text, "$" + std::to_string(expected));
  // Vehicle 0 shows as not owned and becomes the selection.
  EXPECT_EQ(shop->priceText->text, "$250");
  EXPECT_FALSE(shop->playButton->interactable);
  EXPECT_TRUE(shop->lockedImage->activeSelf());
  // No selection was stored before, so a 0 here shows that the shop wrote it itself.
  EXPECT_EQ(Prefs::GetInt("SelectedVehicle", -1), 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, ShopSeed,
                         ::testing::Values(SeedCase{std::nullopt, 500}, SeedCase{0, 0}, SeedCase{100, 100}));

// `stored` is ignored when `asText` is set; the key then holds a string in place of a number.
struct SelectionCase { const char* what; int stored; bool asText; int shown; };
class ShopSelection : public EconomyTest, public ::testing::WithParamInterface<SelectionCase> {};

// Four vehicles make 0 to 3 the valid range. An index outside it falls back to 0 and is not
// clamped to the nearest end: 7 gives 0, not 3.
TEST_P(ShopSelection, OutsideTheListShowsTheFirst) {
  const SelectionCase& c = GetParam();
  if (c.asText) Prefs::SetString("SelectedVehicle", "Party Red");
  else Prefs::SetInt("SelectedVehicle", c.stored);
  ShopManager* shop = MakeShop({10, 20, 30, 40});
  Frames(1);
  EXPECT_EQ(shop->currentIndex, c.shown) << c.what;
  // The corrected index must also be written back, so that later readers of the key don't meet the
  // bad value.
  EXPECT_EQ(Prefs::GetInt("SelectedVehicle", -1), c.shown) << c.what;
}
INSTANTIATE_TEST_SUITE_P(Cases, ShopSelection,
                         ::testing::Values(SelectionCase{"in range", 2, false, 2}, SelectionCase{"too high", 7, false, 0},
                                           SelectionCase{"negative", -1, false, 0},
                                           SelectionCase{"carousel text", 0, true, 0}));

// From index 0 a step back wraps to 3, and a step forward from 3 returns to 0. No frame runs
// between the presses and the checks, so index, stored key and button state must change within the
// call itself.
TEST_F(Shop, ArrowsWrapAndEveryShownVehicleIsSelected) {
  ShopManager* shop = MakeShop({100, 200, 300, 400});
  Frames(1);
  shop->PrevVehicle();
  EXPECT_EQ(shop->currentIndex, 3);
  EXPECT_EQ(Prefs::GetInt("SelectedVehicle"), 3);  // locked, yet selected
  EXPECT_FALSE(shop->playButton->interactable);
  shop->NextVehicle();
  EXPECT_EQ(shop->currentIndex, 0);
  EXPECT_EQ(Prefs::GetInt("SelectedVehicle"), 0);
  Frames(1);
  // One preview at a time: the one replaced is gone at the end of the frame.
  int previews = 0;
  // rfind with position 0 is a starts-with test, so a name that carries a suffix after "Car" still
  // counts.
  for (SceneObject* root : engine.activeScene().rootObjects())
    if (root->name().rfind("Car", 0) == 0) ++previews;
  EXPECT_EQ(previews, 1);
}

// `owned` is the expected state after the press, not a starting condition; each case begins with
// nothing owned.
struct BuyCase { const char* what; int cash; int price; bool owned; int cashAfter; };
class ShopBuy : public EconomyTest, public ::testing::WithParamInterface<BuyCase> {};

// The price is compared inclusively: 400 buys at 400 and leaves 0, while 399 is refused and stays
// whole. A price of 0 doesn't make the vehicle owned by itself, as PLAY is still off before the
// press.
TEST_P(ShopBuy, TakesThePriceAndOwnsTheVehicle) {
  const BuyCase& c = GetParam();
  Prefs::SetInt("Cash", c.cash);
  ShopManager* shop = MakeShop({c.price});
  Frames(1);
  EXPECT_FALSE(shop->playButton->interactable) << "nothing is owned before a purchase";
  shop->BuyVehicle();
  EXPECT_EQ(Prefs::GetInt("Cash", -1), c.cashAfter);
  EXPECT_EQ(Prefs::GetInt("VehicleUnlocked_0"), c.owned ? 1 : 0);
  EXPECT_EQ(shop->playButton->interactable, c.owned);
  // The buy and advert buttons disappear once the vehicle is owned, whereas PLAY stays visible and
  // only changes whether it can be pressed.
  EXPECT_EQ(shop->buyButton->gameObject()->activeSelf(), !c.owned);
  EXPECT_EQ(shop->rewardAdButton->gameObject()->activeSelf(), !c.owned);
  EXPECT_EQ(shop->priceText->text, c.owned ? "Unlocked" : "$" + std::to_string(c.price));
  if (!c.owned) {
    EXPECT_EQ(shop->errorText->text, "Not enough Cash!");
    EXPECT_TRUE(shop->errorText->gameObject()->activeSelf());
  }
  // A second press on an owned vehicle changes nothing.
  shop->BuyVehicle();
  // After a refusal the second press is refused again, so 399 stays 399.
  EXPECT_EQ(Prefs::GetInt("Cash", -1), c.cashAfter);
}
INSTANTIATE_TEST_SUITE_P(Cases, ShopBuy,
                         ::testing::Values(BuyCase{"exactly the price", 400, 400, true, 0},
                                           BuyCase{"one short", 399, 400, false, 399},
                                           BuyCase{"price 0 still needs a press", 0, 0, true, 0}));

// The checks fall at 0.25, 1.75 and 2.75 seconds after the call. Half opacity at the first fits a
// fade-in of half a second; by the second the text is fully opaque, and by the third its object is
// switched off.
TEST_F(Shop, MessageFadesInHoldsAndHides) {
  ShopManager* shop = MakeShop({100});
  Frames(1);
  EXPECT_FALSE(shop->errorText->gameObject()->activeSelf());
  shop->ShowError("Hello");
  Seconds(0.25);
  // The tolerance allows for the fade advancing in whole frames.
  EXPECT_NEAR(shop->errorText->color.a, 0.5f, 0.05f);
  Seconds(1.5);
  EXPECT_FLOAT_EQ(shop->errorText->color.a, 1.0f);
  Seconds(1.0);
  EXPECT_FALSE(shop->errorText->gameObject()->activeSelf());
}

// The stand's surface is at height 1.0. With the lowest point of the model 0.4 under the pivot,
// the pivot has to sit at 1.0 + 0.4 = 1.4 for the model to touch the stand.
TEST_F(Shop, PreviewRestsOnTheStandWithItsPhysicsOff) {
  // The model hangs 0.4 below its pivot: the preview is lifted by 0.4.
  ShopManager* shop = MakeShop({100}, -0.4f);
  Frames(1);
  SceneObject* preview = shop->currentVehicle.get();
  ASSERT_NE(preview, nullptr);
  EXPECT_NEAR(preview->transform().position().y, 1.4f, 1e-4f);
  auto bounds = RendererBounds::Enclosing(*preview);
  ASSERT_TRUE(bounds);
  // This checks the visible underside, not the pivot, so a wrong lift shows up even if the pivot
  // formula changes.
  EXPECT_NEAR(bounds->min().y, 1.0f, 1e-4f);
  auto* body = preview->GetComponent<Rigidbody>();
  // Kinematic keeps gravity from moving the body; collisions are switched off on the body and on
  // the collider as well.
  EXPECT_TRUE(body->isKinematic);
  EXPECT_FALSE(body->detectCollisions);
  EXPECT_FALSE(preview->GetComponent<BoxCollider>()->enabled());
  // It does not fall: a second of physics later it stands where it was put.
  Seconds(1);
  EXPECT_NEAR(preview->transform().position().y, 1.4f, 1e-4f);
}

// Two things must hold together: the wheel component is off, and the model it refers to is still
// visible. Disabling the wheels without restoring their models would fail the last check.
TEST_F(Shop, PreviewKeepsItsWheelsOnShow) {
  // A vehicle's wheel hides its model when it is disabled; the preview's wheels stay.
  SceneObject* car = VehicleTemplate("Wheeled");
  SceneObject* model = engine.templateScene().CreateObject("Wheel Model", &car->transform());
  SceneObject* wheel = engine.templateScene().CreateObject("Wheel", &car->transform());
  wheel->AddComponent<WheelCollider>();
  wheel->AddComponent<ZVK_WheelCollider>()->wheelModel = model;
  ShopManager* shop = MakeShop({100});
  // The template is swapped before the first frame runs, so the preview the frames produce is
  // built from the wheeled car.
  shop->vehicles[0].prefab = car;
  Frames(3);
  ASSERT_TRUE(shop->currentVehicle);
  auto* w = shop->currentVehicle->GetComponentInChildren<ZVK_WheelCollider>(true);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->enabled());
  ASSERT_TRUE(w->wheelModel);
  EXPECT_TRUE(w->wheelModel->activeInHierarchy());
}

// The idle turn is measured first, then a drag of one finger from x = 100 to x = 120. The preview
// isn't switched in between, so the reference to its transform stays valid throughout.
TEST_F(Shop, OneFingerDragTurnsThePreviewOtherwiseItIdlesRound) {
  InputModule input;
  engine.AddModule(&input);
  ShopManager* shop = MakeShop({100});
  Frames(1);
  Transform& t = shop->currentVehicle->transform();
  Quaternion before = t.rotation();
  Seconds(1);
  // Idle: 20 degrees per second about world up.
  EXPECT_NEAR(Quaternion::Angle(before, t.rotation()), 20, 0.5);

  InputInjector::Touch(0, Touch::Phase::Began, {100, 100});
  Frames(1);
  // Taken again once the finger is down, so the idle turn up to that point doesn't count towards
  // the drag.
  before = t.rotation();
  InputInjector::Touch(0, Touch::Phase::Moved, {120, 100});
  Frames(1);
  // 3 × 20 px × −0.5 = −30 degrees, and no idle turn while the finger is down.
  Vector3 f = before * Vector3{0, 0, 1}, g = t.rotation() * Vector3{0, 0, 1};
  // Signed angle about the vertical axis between the two forward directions. Quaternion::Angle
  // gives no sign, so it couldn't tell a turn of -30 from one of +30. For f = (0, 0, 1) the
  // arguments reduce to g.x and g.z, the sine and cosine of the turn; the factor converts radians
  // to degrees.
  float turned = std::atan2(f.z * g.x - f.x * g.z, f.x * g.x + f.z * g.z) * 57.29578f;
  EXPECT_NEAR(turned, -30, 0.5);
  InputInjector::Touch(0, Touch::Phase::Ended, {120, 100});
  Frames(2);
  EXPECT_FALSE(shop->dragging);
  // The module lives on this function's stack while the engine belongs to the fixture, so it has
  // to be taken out before the function returns.
  engine.RemoveModule(&input);
}

// The reward arrives some time after the request, and by then vehicle 2 is on show. Ownership must
// go to the index held at the request, 1, not to the current one.
TEST_F(Shop, AdvertRewardOwnsTheVehicleOfTheRequest) {
  RewardAdManager* ads = MakeAdManager();
  ASSERT_TRUE(ads->rewardedAd);
  ShopManager* shop = MakeShop({100, 200, 300});
  // 50 is less than the price of 200, so a normal purchase can't be what unlocks vehicle 1.
  Prefs::SetInt("Cash", 50);
  Frames(1);
  shop->NextVehicle();         // vehicle 1
  shop->UnlockWithRewardAd();  // requested for vehicle 1
  shop->NextVehicle();         // the player moves on before the reward
  Seconds(1.5);
  EXPECT_EQ(Prefs::GetInt("VehicleUnlocked_1"), 1);
  EXPECT_FALSE(Prefs::HasKey("VehicleUnlocked_2"));
  EXPECT_EQ(Prefs::GetInt("Cash"), 50) << "no cash is taken";
  EXPECT_EQ(shop->errorText->text, "🎉 Vehicle Unlocked with Ad!");
  EXPECT_TRUE(log.Has(Log::Level::Info, "Reward earned: unlock amount: 1"));
}

// The shop's object is destroyed between request and reward. The reward must still store ownership
// of vehicle 0 without needing the shop's labels or buttons, and without logging an error.
TEST_F(Shop, AdvertRewardAfterTheShopIsGoneStillOwnsTheVehicle) {
  RewardAdManager* ads = MakeAdManager();
  ASSERT_TRUE(ads->rewardedAd);
  ShopManager* shop = MakeShop({100, 200});
  Frames(1);
  shop->UnlockWithRewardAd();
  Destroy(shop->gameObject());
  Seconds(1.5);
  EXPECT_EQ(Prefs::GetInt("VehicleUnlocked_0"), 1);
  EXPECT_EQ(log.Count(Log::Level::Error), 0);
}

// Each case gives a single reason to refuse and leaves the other conditions in order, so the
// message can be traced to that reason.
struct RefusalCase { const char* what; bool owned; bool online; bool adLoaded; const char* message; };
class ShopAdRefusal : public EconomyTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ShopAdRefusal, SaysWhyAndOwnsNothing) {
  const RefusalCase& c = GetParam();
  if (c.owned) Prefs::SetInt("VehicleUnlocked_0", 1);
  Application::SetInternetReachabilityOverride(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                        : NetworkReachability::NotReachable);
  // Set before the manager is created, as other tests here find an advert loaded as soon as
  // MakeAdManager returns.
  ads.settings().fillRate = c.adLoaded ? 1 : 0;
  MakeAdManager();
  ShopManager* shop = MakeShop({100});
  Frames(1);
  shop->UnlockWithRewardAd();
  Frames(30);
  EXPECT_EQ(shop->errorText->text, c.message);
  EXPECT_EQ(ads.showing(), nullptr);
  // A refusal leaves ownership as it was: 1 for the vehicle already owned, 0 otherwise.
  EXPECT_EQ(Prefs::GetInt("VehicleUnlocked_0"), c.owned ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Cases, ShopAdRefusal,
                         ::testing::Values(RefusalCase{"owned", true, true, true, "Already unlocked!"},
                                           RefusalCase{"offline", false, false, true, "⚠️ No Internet Connection!"},
                                           RefusalCase{"nothing loaded", false, true, false, "Ad not ready. Try again!"}));

// The same key can hold text in place of an index. The spawner must then fall back to entry 0, in
// line with what the shop does for the "carousel text" case above.
TEST_F(Shop, CarouselSelectionMakesTheLevelSpawnItsFirstTemplate) {
  Prefs::SetString("SelectedVehicle", "Bass Blue");
  SceneObject* a = VehicleTemplate("First");
  SceneObject* b = VehicleTemplate("Second");
  auto* spawner = Object("Spawner")->AddComponent<VehicleSpawner>();
  spawner->vehiclePrefabs = {a, b};
  spawner->spawnPoint = Object("Spawn");
  Frames(1);
  ASSERT_NE(spawner->spawnedVehicle(), nullptr);
  EXPECT_EQ(spawner->spawnedVehicle()->name().rfind("First", 0), 0u);
}

}  // namespace
}  // namespace dj::test
