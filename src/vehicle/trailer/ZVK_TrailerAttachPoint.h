// ZVK_TrailerAttachPoint: a trigger on a trailer's hitch (and another on a vehicle's tow
// point). When the vehicle's attach point enters the trailer's, the object carrying the
// trailer's configurable joint receives the message "AttachTrailer" with the vehicle.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class ZVK_TrailerAttachPoint : public Component {
  DJ_TYPE(ZVK_TrailerAttachPoint, Component)
 public:
  /// Authoring: adds a trigger collider (a 0.3 m sphere) when the object has no collider.
  void Reset();

  void OnTriggerEnter(Collider& other) override;
};

}  // namespace dj
