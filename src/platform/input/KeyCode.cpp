// Key names through SDL's own tables (they need no initialised subsystem).
#include "platform/input/KeyCode.h"

#include <SDL2/SDL.h>

namespace dj {

// Enumerators without a value count on from the one before, so checking names inside or at the end
// of a run also checks its start: Z is 97 + 25 = 122. A wrong start or a misplaced name stops the
// build.
static_assert(int32_t(KeyCode::LeftShift) == SDLK_LSHIFT && int32_t(KeyCode::RightControl) == SDLK_RCTRL);
static_assert(int32_t(KeyCode::UpArrow) == SDLK_UP && int32_t(KeyCode::LeftArrow) == SDLK_LEFT);
static_assert(int32_t(KeyCode::F12) == SDLK_F12 && int32_t(KeyCode::End) == SDLK_END);
static_assert(int32_t(KeyCode::KeypadEnter) == SDLK_KP_ENTER && int32_t(KeyCode::KeypadPeriod) == SDLK_KP_PERIOD);
static_assert(int32_t(KeyCode::Z) == SDLK_z && int32_t(KeyCode::Escape) == SDLK_ESCAPE);
static_assert(int32_t(KeyCode::Home) == SDLK_HOME && int32_t(KeyCode::PageDown) == SDLK_PAGEDOWN);

KeyCode KeyNames::FromName(std::string_view name) {
  if (name.empty()) return KeyCode::None;
  // SDL needs a null-terminated string, which a string_view doesn't promise, hence the copy.
  std::string n(name);
  SDL_Keycode k = SDL_GetKeyFromName(n.c_str());
  return static_cast<KeyCode>(k == SDLK_UNKNOWN ? 0 : k);
}

std::string KeyNames::Name(KeyCode key) {
  if (key == KeyCode::None) return {};
  const char* n = SDL_GetKeyName(static_cast<SDL_Keycode>(key));
  return n ? std::string(n) : std::string();
}

}  // namespace dj
