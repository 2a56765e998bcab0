// InputBinding: what drives an action: one control, or a composite of keys or buttons
// (negative/positive as one axis; up/down/left/right as a 2D value), with processors
// applied in a fixed order: dead zone, normalise, invert, scale, clamp.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/math/Vector.h"
#include "platform/input/actions/InputControl.h"

namespace dj {

struct InputBinding {
  enum class Composite : uint8_t { None, Axis, Vector2 };
  /// Part indices: Axis uses kNegative/kPositive, Vector2 uses kUp..kRight.
  enum Part : int { kNegative = 0, kPositive = 1, kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
  static constexpr int kMaxParts = 4;

  Composite composite = Composite::None;
  /// The path of a simple binding, or of each composite part, as loaded.
  std::string path;
  std::array<std::string, kMaxParts> partPaths;
  /// The player's rebinding (empty: none) of the path or of each part.
  std::string overridePath;
  std::array<std::string, kMaxParts> partOverrides;
  /// Informative device group for menus ("Keyboard", "Gamepad", "Wheel").
  std::string group;

  // Processors.
  float deadzone = 0;            ///< values below this read 0; the rest is rescaled to 0..1
  bool normalize = false;        ///< maps normalizeMin..normalizeMax to 0..1 (min > max reverses)
  float normalizeMin = 0, normalizeMax = 1;
  bool invertX = false, invertY = false;
  Vector2 scale{1, 1};
  bool clamp = false;
  float clampMin = -1, clampMax = 1;

  /// Resolved controls (from the override when present).
  InputControl control;
  std::array<InputControl, kMaxParts> parts;

  int partCount() const { return composite == Composite::Axis ? 2 : composite == Composite::Vector2 ? 4 : 0; }
  bool is2D() const { return composite == Composite::Vector2 || (composite == Composite::None && control.is2D()); }
  /// The path in effect for the binding (part −1) or a part.
  const std::string& effectivePath(int part = -1) const;
  /// Parses the paths in effect into controls; false (with the message) when one is bad,
  /// which then reads 0.
  bool Resolve(std::string* error);
  /// The processed value (1D in x). False (value untouched) when none of its controls
  /// is on a connected device.
  bool Read(Vector2& value) const;

  /// "negative", "positive", "up"... for a part of this composite, or "" when none.
  const char* PartName(int part) const;
  /// The part index of a name for this composite, or −1.
  int PartIndex(std::string_view name) const;
};

}  // namespace dj
