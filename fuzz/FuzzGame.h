// FuzzGame: the game's engine and modules, set up once per fuzzing process the way the game
// starts (headless: null renderer, loopback audio), on a copy of the game's assets with the
// fuzz types' templates and settings (fuzz/assets) laid over it. Every module library is
// linked whole, so every component and settings type of the game is registered.
#pragma once

#include <string>

namespace dj {
class Engine;
class InputModule;
}

namespace dj::fuzz {

/// Starts the engine on first use; the same engine serves every input of the run.
Engine& GameEngine();
/// The engine's input module (scripted input plays through it).
InputModule& GameInput();
/// The asset folder of the run (a temporary copy); Resources' root is <it>/resources.
const std::string& AssetRoot();
/// Log lines about bad data are expected from fuzzed input: nothing is echoed.
void Quiet();

}  // namespace dj::fuzz
