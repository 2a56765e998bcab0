// VehicleShopCarousel: the free first vehicle, the animated switch, buying from the
// CashManager wallet, selection by text, and arrow presses during a running switch.
#include "EconomyFixture.h"
#include "flow/ProgressKeys.h"

namespace dj::test {
namespace {

using Carousel = EconomyTest;

// Counts root objects whose name starts with one of the ids, so a copy with text added to its name
// still counts. The vehicle templates live in a separate scene and are left out. An id that is the
// start of another id would make one object count twice.
int Previews(Engine& engine, const std::vector<std::string>& ids) {
  int n = 0;
  for (SceneObject* root : engine.activeScene().rootObjects())
    for (auto& id : ids)
      if (root->name().rfind(id, 0) == 0) ++n;
  return n;
}

// An empty `stored` means the key is absent, which the carousel treats differently from a stored
// 0.
struct FreeCase { std::optional<int> stored; int after; };
class CarouselFree : public EconomyTest, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(CarouselFree, FirstVehicleIsOwnedFromTheFirstStart) {
  // Written before the carousel exists, since it fills in the free vehicle when it starts.
  if (GetParam().stored) Prefs::SetInt("Party Red_Unlocked", *GetParam().stored);
  MakeCarousel({{"Party Red", 0}, {"Bass Blue", 400}});
  Frames(1);
  // The default of -1 keeps a missing key from passing as a stored 0.
  EXPECT_EQ(Prefs::GetInt("Party Red_Unlocked", -1), GetParam().after);
  EXPECT_FALSE(Prefs::HasKey("Bass Blue_Unlocked"));
}
// An explicit 0 stays: only an absent key is filled.
INSTANTIATE_TEST_SUITE_P(Cases, CarouselFree, ::testing::Values(FreeCase{std::nullopt, 1}, FreeCase{0, 0}));

TEST_F(Carousel, SwitchShowsTheVehicleAtFullSizeWithItsButtons) {
  VehicleShopCarousel* c = MakeCarousel({{"Party Red", 0}, {"Bass Blue", 400}});
  // Lets the opening appearance finish, so the checks see the settled state.
  Seconds(0.5);
  EXPECT_EQ(c->vehicleNameText->text, "Party Red");
  EXPECT_TRUE(c->selectButton->gameObject()->activeSelf());
  EXPECT_FALSE(c->buyButton->gameObject()->activeSelf());
  EXPECT_FALSE(c->lockedIcon->activeSelf());

  c->NextVehicle();
  // The switch begins inside the call itself: the flag is up and rotation is off before any frame
  // has run.
  EXPECT_TRUE(c->switching());
  EXPECT_FALSE(c->canRotate);
  Seconds(0.55);
  EXPECT_FALSE(c->switching());
  EXPECT_EQ(c->vehicleNameText->text, "Bass Blue");
  EXPECT_EQ(c->buyButtonText->text, "Buy $400");
  EXPECT_TRUE(c->buyButton->gameObject()->activeSelf());
  EXPECT_FALSE(c->selectButton->gameObject()->activeSelf());
  EXPECT_TRUE(c->lockedIcon->activeSelf());
  ASSERT_TRUE(c->currentPreview);
  Vector3 s = c->currentPreview->transform().localScale();
  // Compared exactly, because the animation has to end on the full size and not merely close to
  // it.
  EXPECT_EQ(s.x, 1.0f);
  EXPECT_EQ(s.y, 1.0f);
  EXPECT_EQ(s.z, 1.0f);
  EXPECT_EQ(Previews(engine, {"Party Red", "Bass Blue"}), 1);
}

TEST_F(Carousel, ArrowDuringTheOpeningAppearanceSwitchesAtOnce) {
  VehicleShopCarousel* c = MakeCarousel({{"Van A", 0}, {"Van B", 10}, {"Van C", 20}});
  Frames(8);  // the first vehicle is still growing in
  // Growing in does not count as a switch, which is why the arrow below is accepted although an
  // animation is running.
  EXPECT_FALSE(c->switching());
  c->NextVehicle();
  EXPECT_EQ(c->currentIndex, 1);
  EXPECT_TRUE(c->switching());
  Seconds(0.6);
  EXPECT_EQ(c->vehicleNameText->text, "Van B");
  EXPECT_EQ(c->currentPreview->transform().localScale().x, 1.0f);
  // The prefix matches all three vehicles, so a count of 1 shows that the half-grown first preview
  // was removed as well.
  EXPECT_EQ(Previews(engine, {"Van "}), 1);
}

TEST_F(Carousel, ArrowPressesDuringASwitchAreIgnored) {
  VehicleShopCarousel* c = MakeCarousel({{"Van A", 0}, {"Van B", 10}, {"Van C", 20}, {"Van D", 30}, {"Van E", 40}});
  Seconds(0.5);
  c->PreviousVehicle();  // 0 → 4 (wraps)
  EXPECT_EQ(c->currentIndex, 4);
  Frames(3);
  c->PreviousVehicle();  // ignored: the switch runs
  c->NextVehicle();      // ignored
  EXPECT_EQ(c->currentIndex, 4);
  Seconds(0.55);
  EXPECT_EQ(c->vehicleNameText->text, "Van E");
  EXPECT_EQ(Previews(engine, {"Van "}), 1);
  // Presses work again once the switch is over, and the index wraps forward from 4 to 0.
  c->NextVehicle();
  EXPECT_EQ(c->currentIndex, 0);
}

struct WalletCase { const char* what; int wallet; bool bought; int walletAfter; };
class CarouselBuy : public EconomyTest, public ::testing::WithParamInterface<WalletCase> {};

TEST_P(CarouselBuy, SpendsTheWalletNotCash) {
  const WalletCase& k = GetParam();
  Prefs::SetInt("TotalCash", k.wallet);
  Prefs::SetInt("Cash", 5000);  // level money does not count here
  VehicleShopCarousel* c = MakeCarousel({{"Party Red", 0}, {"Bass Blue", 400}});
  Seconds(0.5);
  c->NextVehicle();
  Seconds(0.6);
  c->BuyVehicle();
  Seconds(0.6);
  EXPECT_EQ(Prefs::GetInt("TotalCash", -1), k.walletAfter);
  // The stored amount and the live one in CashManager must agree, or the next save could bring
  // back the old balance.
  EXPECT_EQ(CashManager::instance->totalCash, k.walletAfter);
  EXPECT_EQ(Prefs::GetInt("Bass Blue_Unlocked"), k.bought ? 1 : 0);
  EXPECT_EQ(Prefs::GetInt("Cash"), 5000);
  EXPECT_EQ(c->selectButton->gameObject()->activeSelf(), k.bought);
  // The popup object is created active, so expecting it inactive after a purchase also relies on
  // it having been hidden beforehand.
  EXPECT_EQ(popupObject->activeSelf(), !k.bought);
  if (!k.bought) {
    EXPECT_EQ(popupText->text, "Not enough cash!");
  }
  EXPECT_FALSE(Prefs::HasKey("SelectedVehicle")) << "buying does not select";
}
// The two cases sit on either side of the price: 400 buys and leaves 0, while 399 is refused and
// nothing is taken.
INSTANTIATE_TEST_SUITE_P(Cases, CarouselBuy,
                         ::testing::Values(WalletCase{"exactly the price", 400, true, 0},
                                           WalletCase{"one short", 399, false, 399}));

TEST_F(Carousel, SelectStoresTheVehicleIdAsText) {
  VehicleShopCarousel* c = MakeCarousel({{"Party Red", 0}, {"Bass Blue", 400}});
  Seconds(0.5);
  c->SelectVehicle();
  // The id is stored and not the position, so the choice does not depend on the order of the
  // vehicle list.
  EXPECT_EQ(Prefs::GetString("SelectedVehicle"), "Party Red");
  EXPECT_EQ(Prefs::GetInt("SelectedVehicle", 0), 0) << "integer readers see their default";
  EXPECT_TRUE(log.Has(Log::Level::Info, "Selected: Party Red"));
}

}  // namespace
}  // namespace dj::test
