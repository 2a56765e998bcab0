// SimpleGemsAnim: a pickup's optional spin (about any of its own axes), ping-pong float
// above its start position and ping-pong scale between its start size and an end size,
// each optionally eased in and out.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/math/Vector.h"

namespace dj {

class SimpleGemsAnim : public Component {
  DJ_TYPE(SimpleGemsAnim, Component)
 public:
  bool isRotating = false;
  bool rotateX = false, rotateY = false, rotateZ = false;
  float rotationSpeed = 90;          ///< degrees per second about each chosen axis
  bool isFloating = false;
  bool useEasingForFloating = false;
  float floatHeight = 1;             ///< m above the start position at the top
  float floatSpeed = 1;              ///< rises per second (1: up in 1 s, down in 1 s)
  Vector3 startScale{};              ///< set to the object's scale before the first frame
  /// Overall size of the end scale; the object's proportions are kept (set before the first frame).
  Vector3 endScale{};
  bool isScaling = false;
  bool useEasingForScaling = false;
  float scaleLerpSpeed = 1;          ///< swings per second between start and end scale

  // State.
  Vector3 initialPosition{};
  Vector3 initialScale{1, 1, 1};
  float floatTimer = 0;
  float scaleTimer = 0;

  /// 0 → 1 → 0 over a period of 2.
  static float PingPong01(float t);

 public:  // lifecycle
  void Start() override;
  void Update() override;
};

}  // namespace dj
