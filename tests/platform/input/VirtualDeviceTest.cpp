// Controllers and racing wheels through SDL's virtual joysticks, read by the default
// bindings of the game's action set.
#include <SDL2/SDL.h>

#include "InputFixture.h"
#include "platform/input/actions/InputActionAsset.h"

namespace dj::test {
namespace {

class VirtualDevices : public InputFixture {
 protected:
  VirtualDevices() : InputFixture(/*useSdl=*/true) {
    auto r = InputActionAsset::Load(std::string(DJ_SOURCE_ASSETS) + "/input/ZVK_InputActions.json");
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error());
    if (r.ok()) {
      set = std::move(*r);
      set->Enable();
    }
  }
  ~VirtualDevices() override {
    for (SDL_Joystick* j : handles) SDL_JoystickClose(j);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
  }
  /// Attaches a virtual device and opens our own handle to move its controls.
  SDL_Joystick* Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
    int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    EXPECT_NE(j, nullptr) << SDL_GetError();
    handles.push_back(j);
    Frame();  // the hot-plug event reaches input
    return j;
  }
  float Value(const char* action) { return set->FindAction(action)->ReadValue(); }

  std::unique_ptr<InputActionAsset> set;
  std::vector<SDL_Joystick*> handles;
};

TEST_F(VirtualDevices, RacingWheelAxesButtonsAndHat) {
  ASSERT_TRUE(input.sdlAvailable());
  ASSERT_TRUE(set);
  SDL_Joystick* wheel = Attach(SDL_JOYSTICK_TYPE_WHEEL, 6, 20, 1);
  ASSERT_EQ(Input::joystickCount(), 1);
  EXPECT_EQ(Input::gamepadCount(), 0) << "a wheel has no controller mapping";

  // Released wheel: centred, pedals up, clutch axis at +1 reads 1.
  SDL_JoystickSetVirtualAxis(wheel, 5, 32767);
  Frame();
  EXPECT_FLOAT_EQ(Value("Clutch"), 1.0f) << "normalised so released = 1";
  EXPECT_FLOAT_EQ(Value("Steering"), 0.0f);

  SDL_JoystickSetVirtualAxis(wheel, 0, 16384);        // wheel a quarter turn right
  SDL_JoystickSetVirtualAxis(wheel, 2, 32767);        // brake pedal
  SDL_JoystickSetVirtualAxis(wheel, 5, -32768);       // clutch fully down
  SDL_JoystickSetVirtualButton(wheel, 1, SDL_PRESSED);   // "button 2": handbrake
  SDL_JoystickSetVirtualButton(wheel, 0, SDL_PRESSED);   // trigger: NOS
  SDL_JoystickSetVirtualHat(wheel, 0, SDL_HAT_RIGHT);
  Frame();
  EXPECT_NEAR(Value("Steering"), 1.0f, 1e-3) << "wheel x scaled by 2, clamped";
  EXPECT_NEAR(Value("Brake"), 1.0f, 1e-4);
  EXPECT_NEAR(Value("Clutch"), 0.0f, 1e-4);
  EXPECT_FLOAT_EQ(Value("Handbrake"), 1.0f);
  EXPECT_FLOAT_EQ(Value("NOS"), 1.0f);
  EXPECT_TRUE(set->FindAction("Indicator Right")->WasPressedThisFrame());
  EXPECT_FALSE(set->FindAction("Indicator Left")->IsPressed());

  SDL_JoystickSetVirtualAxis(wheel, 0, -8192);
  SDL_JoystickSetVirtualButton(wheel, 12, SDL_PRESSED);  // "button 13": 1st gear
  Frame();
  EXPECT_NEAR(Value("Steering"), -0.5f, 1e-3);
  EXPECT_TRUE(set->FindAction("1stGear")->WasPressedThisFrame());
}

TEST_F(VirtualDevices, GamepadTriggersSticksAndButtons) {
  ASSERT_TRUE(set);
  SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  ASSERT_EQ(Input::gamepadCount(), 1);
  // SDL's virtual controller mapping: axes leftx, lefty, rightx, righty, lefttrigger,
  // righttrigger; buttons a, b, x, y, back, guide, start, sticks, shoulders, d-pad.
  SDL_JoystickSetVirtualAxis(pad, 5, 32767);
  SDL_JoystickSetVirtualAxis(pad, 0, -32768);
  SDL_JoystickSetVirtualAxis(pad, 3, -16384);  // right stick pushed up (SDL y is down)
  SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);   // south
  SDL_JoystickSetVirtualButton(pad, 11, SDL_PRESSED);  // d-pad up
  Frame();
  const Gamepad* g = Input::GetGamepad(0);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->GetButtonDown(Gamepad::Button::South));
  EXPECT_FLOAT_EQ(Value("Throttle"), 1.0f);
  EXPECT_FLOAT_EQ(Value("Steering"), -1.0f);
  EXPECT_FLOAT_EQ(Value("Handbrake"), 1.0f);
  EXPECT_TRUE(set->FindAction("Low Beam Lights")->WasPressedThisFrame());
  EXPECT_NEAR(set->FindAction("Orbit")->ReadVector2().y, 0.5f, 1e-3) << "stick y is up-positive";
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f) << "legacy axis includes the left stick";
}

TEST_F(VirtualDevices, HotPlugAddsAndRemovesControllers) {
  int changes = 0;
  uint64_t id = Input::devicesChanged.Add([&] { ++changes; });
  Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
  Attach(SDL_JOYSTICK_TYPE_WHEEL, 6, 20, 1);
  EXPECT_EQ(Input::gamepadCount(), 1);
  EXPECT_EQ(Input::joystickCount(), 1);
  for (SDL_Joystick* j : handles) SDL_JoystickClose(j);
  handles.clear();
  for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) SDL_JoystickDetachVirtual(i);
  Frame();
  EXPECT_EQ(Input::gamepadCount(), 0);
  EXPECT_EQ(Input::joystickCount(), 0);
  EXPECT_EQ(changes, 4);
  EXPECT_FALSE(Input::RumbleGamepad(0, 1, 1, 0.1f)) << "no pad to rumble";
  Input::devicesChanged.Remove(id);
}

TEST_F(VirtualDevices, AbsentWheelLeavesNormalisedAxesAtZero) {
  Frame();
  EXPECT_EQ(Value("Clutch"), 0.0f) << "no device: the processors do not invent 0.5";
  EXPECT_FALSE(Input::accelerometerPresent());
}

}  // namespace
}  // namespace dj::test
