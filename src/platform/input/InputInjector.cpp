// Synthetic input: each call queues one event for the next input step.
#include "platform/input/InputInjector.h"

#include "platform/input/InputSystem.h"

namespace dj {

namespace {
// Turns each call into one InputEvent: Make supplies an event of the right type with default
// fields, the method fills in the fields that type uses, and Push moves it into InputSystem's
// queue. Nothing changes in the visible input state at the time of the call, so a test must let an
// input step run before it checks the result. Key and the scalar ActionValue build no event
// themselves but forward to other methods here.
InputEvent Make(InputEvent::Type t) {
  InputEvent e;
  e.type = t;
  return e;
}
}  // namespace

void InputInjector::Push(InputEvent event) { InputSystem::Get().Enqueue(std::move(event)); }

void InputInjector::KeyDown(KeyCode key, bool repeat) {
  InputEvent e = Make(InputEvent::Type::KeyDown);
  e.key = key;
  e.repeat = repeat;
  Push(std::move(e));
}

void InputInjector::KeyUp(KeyCode key) {
  InputEvent e = Make(InputEvent::Type::KeyUp);
  e.key = key;
  Push(std::move(e));
}

bool InputInjector::Key(std::string_view sdlName, bool down) {
  KeyCode k = KeyNames::FromName(sdlName);
  if (k == KeyCode::None) return false;
  if (down) KeyDown(k);
  else KeyUp(k);
  return true;
}

// Queues text only. No key events accompany it, so code that watches keys needs KeyDown and KeyUp
// as well.
void InputInjector::Text(std::string utf8) {
  InputEvent e = Make(InputEvent::Type::Text);
  e.text = std::move(utf8);
  Push(std::move(e));
}

// Leaves hasDelta false, so the movement is worked out from the last position.
void InputInjector::PointerMove(Vector2 position) {
  InputEvent e = Make(InputEvent::Type::PointerMove);
  e.position = position;
  Push(std::move(e));
}

void InputInjector::PointerButton(int button, bool down, Vector2 position) {
  InputEvent e = Make(InputEvent::Type::PointerButton);
  e.button = button;
  e.down = down;
  e.position = position;
  Push(std::move(e));
}

// Sets hasDelta so that the given movement is used as it stands, with no position difference
// behind it.
void InputInjector::MouseMotion(Vector2 deltaPixels) {
  InputEvent e = Make(InputEvent::Type::PointerMove);
  e.position = InputSystem::Get().mousePosition;  // resolved again when handled
  e.hasDelta = true;
  e.delta = deltaPixels;
  e.button = -1;  // marks "keep the position"
  Push(std::move(e));
}

void InputInjector::Scroll(Vector2 steps) {
  InputEvent e = Make(InputEvent::Type::Scroll);
  e.delta = steps;
  Push(std::move(e));
}

void InputInjector::Touch(int64_t id, Touch::Phase phase, Vector2 position) {
  using P = Touch::Phase;
  // Also covers a phase value that matches no case below.
  InputEvent::Type t = InputEvent::Type::TouchMoved;
  switch (phase) {
    case P::Began: t = InputEvent::Type::TouchBegan; break;
    // There is no event type for a resting finger, so Stationary is sent as a move to the given
    // position.
    case P::Moved: case P::Stationary: t = InputEvent::Type::TouchMoved; break;
    case P::Ended: t = InputEvent::Type::TouchEnded; break;
    case P::Canceled: t = InputEvent::Type::TouchCanceled; break;
  }
  InputEvent e = Make(t);
  e.touchId = id;
  e.position = position;
  Push(std::move(e));
}

void InputInjector::Focus(bool focused) {
  InputEvent e = Make(InputEvent::Type::Focus);
  e.down = focused;
  Push(std::move(e));
}

void InputInjector::Pause(bool paused) {
  InputEvent e = Make(InputEvent::Type::Pause);
  e.down = paused;
  Push(std::move(e));
}

void InputInjector::Resize(int width, int height) {
  InputEvent e = Make(InputEvent::Type::Resize);
  e.width = width;
  e.height = height;
  Push(std::move(e));
}

void InputInjector::Quit() { Push(Make(InputEvent::Type::Quit)); }

// Puts the scalar in x: 0.5 is queued as (0.5, 0, 0), the same event as the vector form with y at
// 0.
void InputInjector::ActionValue(std::string action, float value) { ActionValue(std::move(action), Vector2{value, 0}); }

void InputInjector::ActionValue(std::string action, Vector2 value) {
  InputEvent e = Make(InputEvent::Type::ActionValue);
  e.text = std::move(action);
  e.value = Vector3{value.x, value.y, 0};
  Push(std::move(e));
}

// The two flags travel in down and repeat, which have other meanings for key events; the reader
// must check the type first.
void InputInjector::SimulateSensors(bool accelerometer, bool gyroscope) {
  InputEvent e = Make(InputEvent::Type::SensorPresence);
  e.down = accelerometer;
  e.repeat = gyroscope;
  Push(std::move(e));
}

void InputInjector::Acceleration(Vector3 g) {
  InputEvent e = Make(InputEvent::Type::Acceleration);
  e.value = g;
  Push(std::move(e));
}

void InputInjector::RotationRate(Vector3 radiansPerSecond) {
  InputEvent e = Make(InputEvent::Type::RotationRate);
  e.value = radiansPerSecond;
  Push(std::move(e));
}

}  // namespace dj
