// DataModule: installing the data layer into an engine.
#include "platform/data/DataModule.h"

#include "platform/core/Engine.h"
#include "platform/data/BuildList.h"
#include "platform/data/LayerTable.h"
#include "platform/data/ResourceFiles.h"
#include "platform/data/SceneFile.h"

namespace dj {

void InstallSceneFiles(Engine& engine) {
  ResourceFiles::Install();
  LayerTable::Load(LayerTable::DefaultFile());
  BuildList::Install(engine, BuildList::DefaultFile());
  // The builder always reports success: SceneFile logs each problem itself (one line),
  // and a file that cannot be parsed leaves the new scene empty.
  engine.SetSceneFallbackBuilder(
      [](Scene& scene) {
        (void)SceneFile::Load(scene, SceneFile::PathFor(scene.name()));
        return true;
      },
      [](const std::string& name) { return SceneFile::Exists(name); });
}

}  // namespace dj
