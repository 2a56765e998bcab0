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
  // A file that cannot be read or parsed logs one line (with the line and column) and the
  // current scene stays; other problems log one line each and the rest loads.
  engine.SetSceneFallback([](const std::string& name) { return SceneFile::Prepare(SceneFile::PathFor(name)); },
                          [](const std::string& name) { return SceneFile::Exists(name); });
}

}  // namespace dj
