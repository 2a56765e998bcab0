// UIControls: scene loads bound to buttons.
#include "flow/UIControls.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace dj {

// The names follow the order of the registrations and definitions below. The operations don't read
// this table but carry their own literals, so a renamed scene has to be changed in both places.
// The size is fixed at 39, here and in the header: one name more without raising it fails to
// compile, while one fewer would leave an empty view at the end.
const std::string_view UIControls::kSceneNames[39] = {
    "Menu", "Level_Menu", "Leveltype", "SelectMode", "SelectWeather", "MissionMode",
    "MegaStunt", "FreeMode", "Free", "newmap", "riskyroad", "Custom",
    "Shop", "Shop1", "shoprisky", "Garage", "Level1", "Level2",
    "Level3", "Level4", "Level5", "Level6", "Level7", "Level8",
    "Level9", "Level10", "Level11", "Level12", "Level13", "Level14",
    "Level15", "Level16", "Level17", "Level18", "Level19", "Level20",
    "Level21", "Level22", "Level23",
};

// The strings are the registered names and are separate from the C++ identifiers: renaming a
// method in C++ alone leaves its registered name as it was, so both have to be changed together if
// they are to stay equal.
DJ_REGISTER(UIControls) {
  t.Method("Menu", &UIControls::Menu);
  t.Method("Level_Menu", &UIControls::Level_Menu);
  t.Method("Leveltype", &UIControls::Leveltype);
  t.Method("SelectMode", &UIControls::SelectMode);
  t.Method("SelectWeather", &UIControls::SelectWeather);
  t.Method("MissionMode", &UIControls::MissionMode);
  t.Method("MegaStunt", &UIControls::MegaStunt);
  t.Method("FreeMode", &UIControls::FreeMode);
  t.Method("Free", &UIControls::Free);
  t.Method("newmap", &UIControls::newmap);
  t.Method("riskyroad", &UIControls::riskyroad);
  t.Method("Custom", &UIControls::Custom);
  t.Method("Shop", &UIControls::Shop);
  t.Method("Shop1", &UIControls::Shop1);
  t.Method("shoprisky", &UIControls::shoprisky);
  t.Method("Garage", &UIControls::Garage);
  t.Method("Level1", &UIControls::Level1);
  t.Method("Level2", &UIControls::Level2);
  t.Method("Level3", &UIControls::Level3);
  t.Method("Level4", &UIControls::Level4);
  t.Method("Level5", &UIControls::Level5);
  t.Method("Level6", &UIControls::Level6);
  t.Method("Level7", &UIControls::Level7);
  t.Method("Level8", &UIControls::Level8);
  t.Method("Level9", &UIControls::Level9);
  t.Method("Level10", &UIControls::Level10);
  t.Method("Level11", &UIControls::Level11);
  t.Method("Level12", &UIControls::Level12);
  t.Method("Level13", &UIControls::Level13);
  t.Method("Level14", &UIControls::Level14);
  t.Method("Level15", &UIControls::Level15);
  t.Method("Level16", &UIControls::Level16);
  t.Method("Level17", &UIControls::Level17);
  t.Method("Level18", &UIControls::Level18);
  t.Method("Level19", &UIControls::Level19);
  t.Method("Level20", &UIControls::Level20);
  t.Method("Level21", &UIControls::Level21);
  t.Method("Level22", &UIControls::Level22);
  t.Method("Level23", &UIControls::Level23);
  // The one registration with no entry in kSceneNames, because its target is known only when it is
  // called; hence 40 methods here against 39 names.
  t.Method("RestartCurrentScene", &UIControls::RestartCurrentScene);
}

// Each per-scene operation takes no argument and passes one fixed name, so a button can be bound
// to it without further data. None of them reads the saved progress: whether a level is open has
// to be settled before the call, as StaticLevelMenu does with the button's interactable flag.
void UIControls::Menu() { SceneManager::LoadScene("Menu"); }
void UIControls::Level_Menu() { SceneManager::LoadScene("Level_Menu"); }
void UIControls::Leveltype() { SceneManager::LoadScene("Leveltype"); }
void UIControls::SelectMode() { SceneManager::LoadScene("SelectMode"); }
void UIControls::SelectWeather() { SceneManager::LoadScene("SelectWeather"); }
void UIControls::MissionMode() { SceneManager::LoadScene("MissionMode"); }
void UIControls::MegaStunt() { SceneManager::LoadScene("MegaStunt"); }
// FreeMode and Free are two separate scenes, so the calls can't be swapped for each other.
void UIControls::FreeMode() { SceneManager::LoadScene("FreeMode"); }
void UIControls::Free() { SceneManager::LoadScene("Free"); }
// Names are passed on exactly as written, including the lower-case first letter here and in
// riskyroad and shoprisky.
void UIControls::newmap() { SceneManager::LoadScene("newmap"); }
void UIControls::riskyroad() { SceneManager::LoadScene("riskyroad"); }
void UIControls::Custom() { SceneManager::LoadScene("Custom"); }
// Shop, Shop1 and shoprisky each load a scene of their own.
void UIControls::Shop() { SceneManager::LoadScene("Shop"); }
void UIControls::Shop1() { SceneManager::LoadScene("Shop1"); }
void UIControls::shoprisky() { SceneManager::LoadScene("shoprisky"); }
void UIControls::Garage() { SceneManager::LoadScene("Garage"); }
// The level scene names have no space before the number, unlike the "Level 1" label that
// StaticLevelMenu shows.
void UIControls::Level1() { SceneManager::LoadScene("Level1"); }
void UIControls::Level2() { SceneManager::LoadScene("Level2"); }
void UIControls::Level3() { SceneManager::LoadScene("Level3"); }
void UIControls::Level4() { SceneManager::LoadScene("Level4"); }
void UIControls::Level5() { SceneManager::LoadScene("Level5"); }
void UIControls::Level6() { SceneManager::LoadScene("Level6"); }
void UIControls::Level7() { SceneManager::LoadScene("Level7"); }
void UIControls::Level8() { SceneManager::LoadScene("Level8"); }
void UIControls::Level9() { SceneManager::LoadScene("Level9"); }
void UIControls::Level10() { SceneManager::LoadScene("Level10"); }
void UIControls::Level11() { SceneManager::LoadScene("Level11"); }
void UIControls::Level12() { SceneManager::LoadScene("Level12"); }
void UIControls::Level13() { SceneManager::LoadScene("Level13"); }
void UIControls::Level14() { SceneManager::LoadScene("Level14"); }
void UIControls::Level15() { SceneManager::LoadScene("Level15"); }
void UIControls::Level16() { SceneManager::LoadScene("Level16"); }
void UIControls::Level17() { SceneManager::LoadScene("Level17"); }
void UIControls::Level18() { SceneManager::LoadScene("Level18"); }
void UIControls::Level19() { SceneManager::LoadScene("Level19"); }
void UIControls::Level20() { SceneManager::LoadScene("Level20"); }
void UIControls::Level21() { SceneManager::LoadScene("Level21"); }
void UIControls::Level22() { SceneManager::LoadScene("Level22"); }
// A further level needs a declaration, a definition, a registration and a table entry, with the
// array size raised in both header and source.
void UIControls::Level23() { SceneManager::LoadScene("Level23"); }

// Reads the index at the time of the call, so the same component restarts whichever scene is
// active, even one that is not in kSceneNames.
void UIControls::RestartCurrentScene() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex()); }

}  // namespace dj
