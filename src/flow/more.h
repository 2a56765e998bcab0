// more: opens the developer's store page listing its other games
// (OutsidePages.storePageUrl).
#pragma once

#include "platform/core/Component.h"

namespace dj {

class more : public Component {
  DJ_TYPE(more, Component)
 public:
  void MOREGAMES();
};

}  // namespace dj
