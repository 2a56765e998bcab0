// FixedJoint: holds its body rigidly to the connected body (or to the world).
#pragma once

#include "platform/physics/Joint.h"

namespace dj {

class FixedJoint : public Joint {
  DJ_TYPE(FixedJoint, Joint)
 protected:
  void Describe(JointDesc& out) const override;
};

}  // namespace dj
