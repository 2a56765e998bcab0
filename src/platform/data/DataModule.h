// DataModule: hooks the data files into an engine: scene files as the fallback scene
// builder, the build list, the project's layers and the settings-asset loader.
#pragma once

namespace dj {

class Engine;

/// Call once after constructing the engine and before the first scene load:
/// - scenes with no code builder load from assets/scenes/<Name>.json;
/// - assets/build.json becomes the build list (engine.SetBuildList);
/// - assets/layers.json defines the project's layers (Layers::Define);
/// - Resources::Load reads assets/resources/<path>.json (loader added once per process).
/// A missing or bad build or layer file logs one error and is skipped.
void InstallSceneFiles(Engine& engine);

}  // namespace dj
