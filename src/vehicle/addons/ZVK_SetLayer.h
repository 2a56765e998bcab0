// ZVK_SetLayer: when enabled, puts its object (and with setChildren each direct child) on
// the named layer. An unknown layer name logs one warning and changes nothing.
#pragma once

#include <string>

#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class ZVK_SetLayer : public ZVK_Core {
  DJ_TYPE(ZVK_SetLayer, ZVK_Core)
 public:
  std::string layer = "Default";
  bool setChildren = false;

  void OnEnable() override;
};

}  // namespace dj
