// The three wallets: each reads and writes only its own key, so a change to one is never
// seen by another; CashDisplay follows "Cash" within a frame; GameManager stays single.
#include "EconomyFixture.h"
#include "economy/CashDisplay.h"
#include "economy/GameManager.h"
#include "flow/ProgressKeys.h"

namespace dj::test {
namespace {

using Wallets = EconomyTest;

TEST_F(Wallets, KeysStayIndependent) {
  Text* cashLabel = Label("CashManagerText");
  Text* gameLabel = Label("GameManagerText");
  Text* displayLabel = Label("DisplayText");
  auto* cash = Object("CashManager")->AddComponent<CashManager>();
  cash->cashText = cashLabel;
  auto* game = Object("GameManager")->AddComponent<GameManager>();
  game->cashText = gameLabel;
  Object("Display")->AddComponent<CashDisplay>()->cashText = displayLabel;
  Frames(1);
  EXPECT_EQ(cash->GetCash(), 0);
  EXPECT_EQ(gameLabel->text, "Cash: $0");
  EXPECT_EQ(displayLabel->text, "$0");

  cash->AddCash(250);
  game->AddCash(100);
  EXPECT_EQ(cashLabel->text, "Cash: $250");
  EXPECT_EQ(Prefs::GetInt("TotalCash"), 250);
  EXPECT_EQ(Prefs::GetInt("PlayerCash"), 100);
  EXPECT_FALSE(Prefs::HasKey("Cash"));

  // A level reward goes to "Cash": the display follows in the next frame, the two
  // cached balances do not move.
  Prefs::SetInt("Cash", 100);
  Frames(1);
  EXPECT_EQ(displayLabel->text, "$100");
  EXPECT_EQ(cash->GetCash(), 250);
  EXPECT_EQ(game->totalCash, 100);

  // A spend writes back the cached balance: a change made elsewhere after creation is
  // overwritten, as the wallets read their key only once.
  Prefs::SetInt("TotalCash", 9999);
  cash->SpendCash(50);
  EXPECT_EQ(Prefs::GetInt("TotalCash"), 200);
  EXPECT_EQ(Prefs::GetInt("Cash"), 100);
  EXPECT_EQ(Prefs::GetInt("PlayerCash"), 100);
}

TEST_F(Wallets, GameManagerHasEnoughCashAtTheBoundary) {
  Prefs::SetInt("PlayerCash", 100);
  auto* game = Object("GameManager")->AddComponent<GameManager>();
  struct Case { int amount; bool enough; };
  for (Case c : {Case{99, true}, Case{100, true}, Case{101, false}})
    EXPECT_EQ(game->HasEnoughCash(c.amount), c.enough) << c.amount;
}

TEST_F(Wallets, SecondGameManagerDestroysItsObject) {
  SceneObject* first = Object("First");
  auto* a = first->AddComponent<GameManager>();
  SceneObject* second = Object("Second");
  second->AddComponent<GameManager>();
  Frames(1);
  EXPECT_EQ(GameManager::Instance.get(), a);
  EXPECT_EQ(engine.activeScene().FindByPath("Second"), nullptr);
  EXPECT_NE(engine.activeScene().FindByPath("First"), nullptr);
}

TEST_F(Wallets, CashDisplayWithoutLabelLogsOneError) {
  Object("Display")->AddComponent<CashDisplay>();
  Frames(3);
  EXPECT_EQ(log.Count(Log::Level::Error), 1);
}

}  // namespace
}  // namespace dj::test
