// Privacy: the privacy-policy button.
#include "flow/Privacy.h"

#include "flow/OutsidePages.h"
#include "platform/core/Reflect.h"

namespace dj {

// Reads the address from the shared settings at each press and leaves the empty-address case to
// the opener.
DJ_REGISTER(Privacy) { t.Method("PrivacyPolicy", &Privacy::PrivacyPolicy); }

void Privacy::PrivacyPolicy() { OutsidePages::Open(OutsidePages::Get().privacyPolicyUrl, "privacy policy"); }

}  // namespace dj
