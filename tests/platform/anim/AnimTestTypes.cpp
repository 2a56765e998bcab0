/*
 * Registers two test components with reflection, exposing one float field each.
 */
#include "AnimTestTypes.h"

namespace dj {

DJ_REGISTER(TestLamp) { t.Field("alpha", &TestLamp::alpha); }
DJ_REGISTER(TestGauge) { t.Field("needle", &TestGauge::needle); }

}  // namespace dj
