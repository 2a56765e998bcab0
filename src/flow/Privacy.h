// Privacy: opens the privacy-policy page (OutsidePages.privacyPolicyUrl) in the browser.
#pragma once

#include "platform/core/Component.h"

namespace dj {

class Privacy : public Component {
  DJ_TYPE(Privacy, Component)
 public:
  void PrivacyPolicy();
};

}  // namespace dj
