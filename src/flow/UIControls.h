// UIControls: one button operation per scene of the game ("Menu", "Shop", "Level1"..
// "Level23", ...), each loading that scene in place of the current one, and
// RestartCurrentScene, which reloads the active scene by its build index.
#pragma once

#include <string_view>

#include "platform/core/Component.h"

namespace dj {

class UIControls : public Component {
  DJ_TYPE(UIControls, Component)
 public:
  /// The scene names of the per-scene operations, in declaration order (39 names; the
  /// operation of each has the same name).
  static const std::string_view kSceneNames[39];

  void Menu();
  void Level_Menu();
  void Leveltype();
  void SelectMode();
  void SelectWeather();
  void MissionMode();
  void MegaStunt();
  void FreeMode();
  void Free();
  void newmap();
  void riskyroad();
  void Custom();
  void Shop();
  void Shop1();
  void shoprisky();
  void Garage();
  void Level1();
  void Level2();
  void Level3();
  void Level4();
  void Level5();
  void Level6();
  void Level7();
  void Level8();
  void Level9();
  void Level10();
  void Level11();
  void Level12();
  void Level13();
  void Level14();
  void Level15();
  void Level16();
  void Level17();
  void Level18();
  void Level19();
  void Level20();
  void Level21();
  void Level22();
  void Level23();
  /// Reloads the active scene by its build index.
  void RestartCurrentScene();
};

}  // namespace dj
