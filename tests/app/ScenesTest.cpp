// Every scene of the build list loads with the whole game linked, without an error.
#include <gtest/gtest.h>

#include "platform/ads/AdSettings.h"
#include "platform/ads/AdsModule.h"
#include "platform/ads/HeadlessAdPresenter.h"
#include "platform/audio/AudioLoaders.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/data/DataModule.h"

namespace dj {

TEST(GameScenes, EveryBuildListSceneLoadsAndRunsAFrameCleanly) {
  RegisterAudioLoaders();  // as the game does at start
  // The shops' advert managers need the advertising module, as in the game.
  HeadlessAdPresenter presenter;
  AdsModule ads(AdSettings::LoadDefault(), &presenter);
  Engine engine;
  engine.AddModule(&ads);
  InstallSceneFiles(engine);
  ASSERT_GE(engine.buildList().size(), 40u);
  for (const std::string& name : engine.buildList()) {
    LogCapture log;
    ASSERT_TRUE(engine.LoadSceneNow(name)) << name;
    for (int i = 0; i < 3; ++i) engine.Tick(1.0 / 60);
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << name << ": " << (log.lines().empty() ? "" : log.lines()[0].message);
  }
  engine.RemoveModule(&ads);
}

}  // namespace dj
