// ZVK_DashboardColors: tints the dashboard's images with one colour picked on three
// sliders (red, green, blue); each image keeps its own alpha.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/math/Color.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Image;
class Slider;

class ZVK_DashboardColors : public ZVK_Core {
  DJ_TYPE(ZVK_DashboardColors, ZVK_Core)
 public:
  std::vector<Ref<Image>> huds;
  Color hudColor{1, 1, 1, 1};
  Ref<Slider> hudColor_R, hudColor_G, hudColor_B;

  void Start() override;
  void Update() override;
};

}  // namespace dj
