// Test components for animation: a lamp that exposes its own properties, and a plain
// component whose property is bound from outside.
#pragma once

#include <string_view>

#include "platform/anim/AnimationTarget.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Color.h"

namespace dj {

class TestLamp : public Component, public AnimationTarget {
  DJ_TYPE(TestLamp, Component)
 public:
  float alpha = 1;
  Color color{1, 1, 1, 1};

  bool SetAnimatedFloat(std::string_view p, float v) override {
    if (p == "alpha") alpha = v;
    else if (p == "color.r") color.r = v;
    else if (p == "color.g") color.g = v;
    else if (p == "color.b") color.b = v;
    else if (p == "color.a") color.a = v;
    else return false;
    return true;
  }
  bool GetAnimatedFloat(std::string_view p, float& v) const override {
    if (p == "alpha") { v = alpha; return true; }
    return false;
  }
};

class TestGauge : public Component {
  DJ_TYPE(TestGauge, Component)
 public:
  float needle = 0;
};

}  // namespace dj
