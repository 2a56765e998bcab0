// The scene graph: every scene of the build list loads without an error line, and every
// button a player can see leads somewhere: to another scene that loads cleanly, or to a
// visible change (a panel, a label, a saved key). Buttons that appear after a press (a
// panel's buttons) are pressed too, after the press that shows them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/data/BuildList.h"
#include "platform/data/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace dj {
namespace {

// The walk runs the game at 20 frames a second: every fade, timer and load goes by game
// time, and a third of the frames costs a third of the drawing and UI work.
constexpr int kFps = 20;
// Long enough for a fade, the loading panel's two seconds and the switch.
constexpr int kSettleFrames = kFps * 4;

struct Snapshot {
  std::string scene;
  std::map<std::string, bool> active;  // path → active in hierarchy
  std::map<std::string, std::string> texts;
  std::map<std::string, std::string> prefs;
  bool quit = false;
};

std::string PathOf(SceneObject* o) {
  std::string path = o->name();
  for (Transform* p = o->transform().parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
  return path;
}

void Walk(SceneObject* o, const std::function<void(SceneObject*)>& f) {
  f(o);
  for (Transform* c : o->transform().children()) Walk(c->gameObject(), f);
}

Snapshot Take(Engine& engine) {
  Snapshot s;
  Scene& scene = engine.activeScene();
  s.scene = scene.name();
  for (SceneObject* root : scene.rootObjects()) {
    Walk(root, [&](SceneObject* o) {
      s.active[PathOf(o)] = o->activeInHierarchy();
      if (auto* t = o->GetComponent<Text>(); t && o->activeInHierarchy()) s.texts[PathOf(o)] = t->text;
    });
  }
  for (const std::string& key : Prefs::Store().Keys())
    s.prefs[key] = Prefs::GetString(key) + "|" + std::to_string(Prefs::GetInt(key)) + "|" +
                   std::to_string(Prefs::GetFloat(key));
  s.quit = engine.quitRequested();
  return s;
}

std::vector<std::string> VisibleButtons(Engine& engine) {
  std::vector<std::string> out;
  for (SceneObject* root : engine.activeScene().rootObjects()) {
    Walk(root, [&](SceneObject* o) {
      auto* b = o->GetComponent<Button>();
      if (b && o->activeInHierarchy() && b->enabled() && b->interactable) out.push_back(PathOf(o));
    });
  }
  return out;
}

class SceneGraph : public ::testing::TestWithParam<std::string> {
 protected:
  std::string prefsPath() const {
    return (std::filesystem::temp_directory_path() / ("dj-scenegraph-" + GetParam() + "-" + std::to_string(::getpid()) + ".sqlite3")).string();
  }
  /// A fresh game in the scene, with a fresh store, after its first frames; then the
  /// presses in order, each followed by settling frames.
  std::unique_ptr<Game> Run(const std::vector<std::string>& presses, LogCapture& log) {
    std::filesystem::remove(prefsPath());
    CommandLine opts;
    opts.headless = true;
    opts.scene = GetParam();
    opts.prefs = prefsPath();
    opts.fps = kFps;
    auto game = std::make_unique<Game>(opts);
    if (!game->Start()) return game;
    Time::SetTimeScale(1);  // a pause of an earlier run outlives its game (it is global)
    for (int i = 0; i < kFps * 3 / 2; ++i) game->Frame();  // past the start-up fades (music, star pops)
    for (const std::string& path : presses) {
      Scene& scene = Engine::Get().activeScene();
      SceneObject* o = scene.FindByPath(path);
      if (!o) {
        ADD_FAILURE() << GetParam() << ": no button " << path << " after the earlier presses";
        return game;
      }
      o->GetComponent<Button>()->Press();
      for (int i = 0; i < kSettleFrames && !Engine::Get().quitRequested(); ++i) game->Frame();
    }
    (void)log;
    return game;
  }
};

TEST_P(SceneGraph, EveryVisibleButtonLeadsSomewhere) {
  LogCapture baseLog;
  auto base = Run({}, baseLog);
  ASSERT_EQ(base->status(), 0) << GetParam() << " did not start";
  EXPECT_EQ(baseLog.Count(Log::Level::Error), 0)
      << GetParam() << ": " << (baseLog.lines().empty() ? "" : baseLog.lines()[0].message);
  for (int i = 0; i < kSettleFrames; ++i) base->Frame();
  Snapshot idle = Take(Engine::Get());
  std::vector<std::vector<std::string>> queue;
  for (const std::string& b : VisibleButtons(Engine::Get())) queue.push_back({b});
  base->Finish();
  base.reset();

  std::set<std::string> pressed;
  while (!queue.empty()) {
    std::vector<std::string> presses = queue.front();
    queue.erase(queue.begin());
    if (!pressed.insert(presses.back()).second) continue;
    // What the press is compared with: the same run without it (as long, so timers agree).
    Snapshot before = idle;
    if (presses.size() > 1) {
      LogCapture quiet;
      auto earlier = Run({presses.begin(), presses.end() - 1}, quiet);
      for (int i = 0; i < kSettleFrames; ++i) earlier->Frame();
      before = Take(Engine::Get());
      earlier->Finish();
    }
    LogCapture log;
    auto game = Run(presses, log);
    Snapshot after = Take(Engine::Get());
    std::string what = GetParam() + ": pressing " + presses.back();
    EXPECT_EQ(log.Count(Log::Level::Error), 0) << what << " logged: " << (log.lines().empty() ? "" : log.lines()[0].message);
    bool leftScene = after.scene != GetParam();
    bool changed = leftScene || after.quit || after.active != before.active || after.texts != before.texts ||
                   after.prefs != before.prefs;
    EXPECT_TRUE(changed) << what << " did nothing visible";
    // Buttons that the press showed in this scene are pressed next, after it (one level).
    if (!leftScene && presses.size() == 1) {
      for (const std::string& b : VisibleButtons(Engine::Get()))
        if (!idle.active.count(b) || !idle.active.at(b)) queue.push_back({presses.back(), b});
    }
    game->Finish();
  }
  std::filesystem::remove(prefsPath());
}

std::vector<std::string> BuildListScenes() {
  Engine engine;
  BuildList::Install(engine, BuildList::DefaultFile());
  return engine.buildList();
}

INSTANTIATE_TEST_SUITE_P(BuildList, SceneGraph, ::testing::ValuesIn(BuildListScenes()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace dj
