// The main-camera cache: lazy reads, render notifications, forced refresh and the
// start-up and quit hooks.
#include "cameras/ZVK_MainCameraProvider.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModule.h"

namespace dj {
namespace {

// The provider's cache and subscriber list are static and outlive each test, so the fixture resets
// them on both sides. Its own handler records the raised cameras in order, which lets the tests
// check the sequence as well as the count.
class MainCameraProviderTest : public ::testing::Test {
 protected:
  MainCameraProviderTest() {
    ZVK_MainCameraProvider::ResetStatics();
    ZVK_MainCameraProvider::OnMainCameraChanged.Add([this](Camera* c) { raised.push_back(c); });
  }
  // The destructor body runs before the members are destroyed, so the provider lets go while the
  // engine and its cameras still exist. The handler captures this and must not outlive the
  // fixture.
  ~MainCameraProviderTest() override {
    ZVK_MainCameraProvider::Cleanup();
    ZVK_MainCameraProvider::ResetStatics();
  }

  // The tag is set before the Camera is added, so the component already carries it when it is
  // enabled.
  Camera* MakeCamera(const char* name, const char* tag = "MainCamera") {
    SceneObject* o = engine.activeScene().CreateObject(name);
    o->SetTag(tag);
    return o->AddComponent<Camera>();
  }

  /// Draws one frame on the null backend (every enabled camera, in enable order).
  void Render() { render->RenderFrame(engine); }

  Engine engine;
  std::unique_ptr<RenderModule> render = RenderModule::Create(RenderModule::Backend::Null, 64, 64);
  std::vector<Camera*> raised;
};

TEST_F(MainCameraProviderTest, ReadingFillsTheCacheWithoutRaising) {
  EXPECT_EQ(ZVK_MainCameraProvider::MainCamera(), nullptr);
  Camera* main = MakeCamera("Main");
  MakeCamera("Other", "Untagged");
  EXPECT_EQ(ZVK_MainCameraProvider::MainCamera(), main);
  EXPECT_EQ(ZVK_MainCameraProvider::cachedCamera.get(), main);
  EXPECT_TRUE(raised.empty());
}

TEST_F(MainCameraProviderTest, RenderingMainTaggedCamerasMovesTheCacheAndRaisesOnEachChange) {
  // Without this call the provider is not subscribed to rendering, and the frames below would
  // leave the cache alone.
  ZVK_MainCameraProvider::Initialize();
  Camera* a = MakeCamera("A");
  Render();
  EXPECT_EQ(raised, std::vector<Camera*>{a});
  Render();  // the cached camera again: nothing new
  EXPECT_EQ(raised.size(), 1u);

  // A second main camera makes the cache alternate within each frame.
  Camera* b = MakeCamera("B");
  raised.clear();
  Render();
  // A is drawn first and is still cached, so it is silent; B then takes the cache and raises once.
  EXPECT_EQ(raised, (std::vector<Camera*>{b}));
  Render();
  // The list was not cleared, so the first b is from the previous frame. This frame starts with B
  // cached, hence A raises and then B raises again.
  EXPECT_EQ(raised, (std::vector<Camera*>{b, a, b}));

  // A camera without the tag renders but never takes the cache.
  b->gameObject()->SetActive(false);
  Camera* untagged = MakeCamera("Minimap", "Untagged");
  raised.clear();
  Render();
  // B was cached last, so A raises on taking over.
  EXPECT_EQ(raised, std::vector<Camera*>{a});
  EXPECT_NE(ZVK_MainCameraProvider::cachedCamera.get(), untagged);
}

TEST_F(MainCameraProviderTest, DeactivatedOrDestroyedCacheIsReplacedOnReadWithoutRaising) {
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  // TryUpdate raises for a new camera, so the list is cleared to leave only what the reads below
  // might add.
  ZVK_MainCameraProvider::TryUpdate(a);
  raised.clear();

  a->gameObject()->SetActive(false);
  EXPECT_EQ(ZVK_MainCameraProvider::MainCamera(), b);
  engine.DestroyImmediate(b->gameObject());
  // A is still inactive and B is gone, so the search finds no replacement.
  EXPECT_EQ(ZVK_MainCameraProvider::MainCamera(), nullptr);  // a destroyed camera reads as none
  EXPECT_TRUE(raised.empty());
}

TEST_F(MainCameraProviderTest, ForceRefreshRaisesOnlyForANewCamera) {
  ZVK_MainCameraProvider::ForceRefresh();  // no main camera: empty, silent
  EXPECT_EQ(ZVK_MainCameraProvider::cachedCamera.get(), nullptr);
  Camera* a = MakeCamera("A");
  ZVK_MainCameraProvider::ForceRefresh();
  ZVK_MainCameraProvider::ForceRefresh();  // already cached
  EXPECT_EQ(raised, std::vector<Camera*>{a});

  a->gameObject()->SetActive(false);
  ZVK_MainCameraProvider::ForceRefresh();
  // Losing the camera empties the cache but raises nothing, so subscribers are not told when there
  // is no main camera.
  EXPECT_EQ(ZVK_MainCameraProvider::cachedCamera.get(), nullptr);
  EXPECT_EQ(raised.size(), 1u);
}

TEST_F(MainCameraProviderTest, StartUpHooksClearFirstAndSubscribeAfterTheFirstScene) {
  Camera* stale = MakeCamera("Stale");
  ZVK_MainCameraProvider::TryUpdate(stale);
  ASSERT_EQ(raised.size(), 1u);

  // The scene holds a tagged object without a Camera, so loading it gives the provider nothing to
  // cache. The change counted later therefore comes from rendering the camera added afterwards.
  engine.RegisterSceneBuilder("First", [](Scene& s) {
    s.CreateObject("Main")->SetTag("MainCamera");
    return true;
  });
  ZVK_MainCameraProvider::InstallStartupHooks(engine);
  EXPECT_EQ(ZVK_MainCameraProvider::cachedCamera.get(), nullptr);
  EXPECT_EQ(ZVK_MainCameraProvider::OnMainCameraChanged.count(), 0u);  // subscribers dropped
  EXPECT_FALSE(ZVK_MainCameraProvider::initialized());

  ASSERT_TRUE(engine.LoadSceneNow("First"));
  EXPECT_TRUE(ZVK_MainCameraProvider::initialized());
  // Installing the hooks dropped the fixture's handler, so raised no longer records anything and
  // this test counts with a subscriber of its own.
  int changes = 0;
  ZVK_MainCameraProvider::OnMainCameraChanged.Add([&](Camera*) { ++changes; });
  Camera* cam = engine.Find("Main")->AddComponent<Camera>();
  Render();
  EXPECT_EQ(ZVK_MainCameraProvider::cachedCamera.get(), cam);
  EXPECT_EQ(changes, 1);

  // Quitting releases the render subscriptions and the cache; subscribers stay.
  engine.Shutdown();
  EXPECT_FALSE(ZVK_MainCameraProvider::initialized());
  EXPECT_EQ(ZVK_MainCameraProvider::cachedCamera.get(), nullptr);
  EXPECT_EQ(ZVK_MainCameraProvider::OnMainCameraChanged.count(), 1u);
  // The subscriber is still registered, so an unchanged count shows that rendering no longer
  // reaches the provider.
  Render();
  EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace dj
