// RewardAnimator: coins fly one after another to the target on real time (also while
// paused); the effect and the sounds start at once, also with no coins at all.
#include "EconomyFixture.h"
#include "economy/RewardAnimator.h"

namespace dj::test {
namespace {

class Reward : public EconomyTest, public ::testing::WithParamInterface<int> {};

TEST_P(Reward, CoinsFlyToTheTargetOneAfterAnotherWhilePaused) {
  const int coins = GetParam();
  SceneObject* host = Object("FX");
  SceneObject* coin = Object("Coin");
  coin->SetActive(false);
  SceneObject* target = Object("Wallet");
  target->transform().SetPosition({100, 50, 0});
  SceneObject* fx = Object("Glow");
  fx->SetActive(false);
  auto* anim = host->AddComponent<RewardAnimator>();
  anim->coinPrefab = coin;
  anim->coinTargetUI = target;
  anim->coinCount = coins;
  anim->vinylFX = fx;
  Time::SetTimeScale(0);
  anim->PlayRewardAnimation();
  EXPECT_TRUE(fx->activeSelf());
  int most = 0;
  bool reached = coins == 0;
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    int flying = host->transform().childCount();
    most = std::max(most, flying);
    if (flying == 1) {
      Vector3 p = host->transform().GetChild(0)->position();
      if ((p - Vector3{100, 50, 0}).magnitude() < 1e-3f) reached = true;
    }
  }
  Time::SetTimeScale(1);
  EXPECT_EQ(most, coins ? 1 : 0) << "one coin at a time";
  EXPECT_TRUE(reached);
  EXPECT_EQ(host->transform().childCount(), 0) << "every coin is gone";
}
INSTANTIATE_TEST_SUITE_P(Coins, Reward, ::testing::Values(0, 3));

}  // namespace
}  // namespace dj::test
