// The sample car's own lamps and exhaust, as its template wires them: every lamp type the
// car carries lights with its control, the lenses glow with their lamps, and the exhaust
// smokes at idle.
#include "../../VehicleFixture.h"

#include <map>

#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/effects/exhaust/ZVK_Exhaust.h"
#include "vehicle/effects/lights/ZVK_Light.h"

namespace dj::test {

using LT = ZVK_Light::LightType;

class SampleCarLamps : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Ground();
    car = SpawnCar({10, 0.02f, 10});
    ASSERT_NE(car, nullptr) << Errors();
    Frames(5);
    for (ZVK_Light* l : car->gameObject()->GetComponentsInChildren<ZVK_Light>()) lamps.emplace(l->lightType, l);
  }
  /// Every lamp of `type` at (near) full light.
  bool AllLit(LT type) {
    auto [a, b] = lamps.equal_range(type);
    if (a == b) return false;
    for (auto it = a; it != b; ++it)
      if (it->second->_light->intensity < 0.9f * it->second->defaultIntensity) return false;
    return true;
  }
  bool AllDark(LT type) {
    auto [a, b] = lamps.equal_range(type);
    for (auto it = a; it != b; ++it)
      if (it->second->_light->intensity > 0.3f * it->second->defaultIntensity) return false;
    return true;
  }
  ZVK_CarControllerV4* car = nullptr;
  std::multimap<LT, ZVK_Light*> lamps;
};

TEST_F(SampleCarLamps, CarriesEveryLampAndAnExhaust) {
  EXPECT_EQ(Errors(), "");
  for (LT type : {LT::HeadLight, LT::BrakeLight, LT::ReverseLight}) EXPECT_EQ(lamps.count(type), 2u);
  EXPECT_EQ(lamps.count(LT::Indicator), 4u);
  auto* exhaust = car->gameObject()->GetComponentInChildren<ZVK_Exhaust>();
  ASSERT_NE(exhaust, nullptr);
  ASSERT_NE(exhaust->flame.get(), nullptr);
  EXPECT_NE(exhaust->flameLight.get(), nullptr);
  EXPECT_TRUE(exhaust->particle->emission.enabled) << "smoke at idle";
  for (auto& [type, lamp] : lamps) EXPECT_EQ(lamp->_light->intensity, 0) << lamp->gameObject()->name() << " lit by day";
}

TEST_F(SampleCarLamps, LampsAndLensesFollowTheControls) {
  car->lowBeamHeadLightsOn = true;
  Input().brakeInput = 0.5f;
  Seconds(0.5f);
  EXPECT_TRUE(AllLit(LT::HeadLight));
  EXPECT_TRUE(AllLit(LT::BrakeLight));
  EXPECT_TRUE(AllDark(LT::ReverseLight));
  // The head lamps' lens material glows warm white while they are on.
  ZVK_Light* head = lamps.find(LT::HeadLight)->second;
  ASSERT_FALSE(head->emission.empty());
  Material* lens = head->emission[0].material.get();
  ASSERT_NE(lens, nullptr);
  EXPECT_GT(lens->GetColor("_EmissionColor").r, 1);
  Input().brakeInput = 1;  // held at standstill: reverse after the shift delay
  Seconds(1.5f);
  EXPECT_EQ(car->direction, -1);
  EXPECT_TRUE(AllLit(LT::ReverseLight));
  car->lowBeamHeadLightsOn = false;
  Seconds(0.3f);
  EXPECT_EQ(lens->GetColor("_EmissionColor"), (Color{0, 0, 0, 0}));
}

}  // namespace dj::test
