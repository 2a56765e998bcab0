// Exhaust: smoke by speed and throttle, backfire flames in their engine-speed window for
// at most half a second after lifting off, blue flames under nitrous, and the settings
// switch that removes exhausts.
#include "../../VehicleFixture.h"

#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/effects/exhaust/ZVK_Exhaust.h"

namespace dj::test {

// Each test sets pedals and engine speed on a parked car, steps frames, then reads what the
// exhaust did to its smoke, flame and light. The smoke system shares the pipe object with the
// exhaust, the flame is a child of the pipe, and the light is a child of the flame.
class Exhaust : public VehicleFixture {
 protected:
  void SetUp() override {
    VehicleFixture::SetUp();
    Ground();
    car = SpawnCar();
    ASSERT_NE(car, nullptr) << Errors();
    // The test writes the driver fields itself; the controller keeps them.
    car->externalController = true;
    car->automaticGear = false;
    SceneObject* pipe = SceneObject::Create("Test Exhaust", &car->transform());
    pipe->transform().SetLocalPosition({0.5f, 0.25f, -2.2f});
    smoke = pipe->AddComponent<ParticleSystem>();
    SceneObject* f = SceneObject::Create("Flame", &pipe->transform());
    flame = f->AddComponent<ParticleSystem>();
    SceneObject* l = SceneObject::Create("Flame Light", &f->transform());
    light = l->AddComponent<Light>();
    // Set before the exhaust is added: the tests expect it to pick up 3 as its default intensity.
    light->intensity = 3;
    exhaust = pipe->AddComponent<ZVK_Exhaust>();
    exhaust->flame = flame;
    Frames(2);
  }
  // Steps no frame, so run Frames before reading any effect. Leaving out boost also releases
  // nitrous.
  void Drive(float throttle, float rpm, float boost = 0) {
    car->throttleInput = throttle;
    car->boostInput = boost;
    car->OverrideRPM(rpm);
  }

  ZVK_CarControllerV4* car = nullptr;
  ParticleSystem* smoke = nullptr;
  ParticleSystem* flame = nullptr;
  Light* light = nullptr;
  ZVK_Exhaust* exhaust = nullptr;
};

TEST_F(Exhaust, SmokeThickensOnThrottleAndStopsWhenFastOrOff) {
  // SetUp assigns only the flame; the exhaust has to find the smoke system itself.
  EXPECT_EQ(exhaust->particle.get(), smoke);
  EXPECT_FLOAT_EQ(exhaust->defFlameLightIntensity, 3);
  Drive(0, 900);
  Frames(1);
  EXPECT_TRUE(smoke->emission.enabled);
  EXPECT_FLOAT_EQ(smoke->emission.rateOverTime, exhaust->minEmission);
  EXPECT_FLOAT_EQ(smoke->startSize, exhaust->minSize);
  Drive(0.8f, 3000);
  Frames(1);
  EXPECT_FLOAT_EQ(smoke->emission.rateOverTime, exhaust->maxEmission);
  EXPECT_FLOAT_EQ(smoke->startSpeed, exhaust->maxSpeed);
  car->KillEngine();
  Frames(1);
  EXPECT_FALSE(smoke->emission.enabled);
}

TEST_F(Exhaust, BackfireBurnsAtMostHalfASecondAfterLiftingOff) {
  struct Case {
    float rpm;
    bool burns;
  };
  // 5000 and 5500 are expected to burn, so both ends of the window count as inside; 4900 and 5600
  // lie just outside.
  for (const Case c : {Case{5200, true}, Case{5000, true}, Case{5500, true}, Case{4900, false}, Case{5600, false}}) {
    SCOPED_TRACE(c.rpm);
    // All cases share one exhaust, and the previous one ended off the throttle, so each presses it
    // again before lifting off.
    Drive(1, c.rpm);
    Frames(3);
    EXPECT_FALSE(exhaust->flamesOn()) << "no flames on the throttle";
    Drive(0, c.rpm);  // lift off
    int burning = 0;
    // Runs well past the half second, so the count covers the whole burn and the checks below see
    // it finished.
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      if (exhaust->flamesOn()) ++burning;
    }
    if (c.burns) {
      EXPECT_NEAR(burning * kStep, 0.5f, 2 * kStep);
      EXPECT_FALSE(flame->emission.enabled) << "out again after the half second";
      EXPECT_EQ(light->intensity, 0);
    } else {
      EXPECT_EQ(burning, 0);
    }
  }
}

TEST_F(Exhaust, NitrousBurnsBlueForAsLongAsItIsHeld) {
  car->useNOS = true;
  Drive(1, 3000, 1);
  int burning = 0;
  for (int i = 0; i < 100; ++i) {
    car->boostInput = 1;  // the input stage clears boost without nitrous; hold it here
    Frames(1);
    if (exhaust->flamesOn()) ++burning;
  }
  // One of the 100 frames may be dark.
  EXPECT_GE(burning, 99);
  EXPECT_EQ(flame->startColor, exhaust->boostFlameColor);
  EXPECT_EQ(light->color, exhaust->boostFlameColor);
  EXPECT_GT(light->intensity, 0);
  EXPECT_LE(light->intensity, 3 * 1.0f + 1e-4f);

  car->useExhaustFlame = false;
  // 5200 lies inside the backfire window, so the vehicle switch alone has to keep the flames out.
  Drive(0, 5200);
  Frames(5);
  EXPECT_FALSE(exhaust->flamesOn()) << "backfire switched off on the vehicle";
  exhaust->previewFlames = true;
  Frames(1);
  EXPECT_TRUE(exhaust->flamesOn());
  // With boost back at 0, the preview burns in the normal colour, even with the vehicle switch
  // off.
  EXPECT_EQ(flame->startColor, exhaust->flameColor);
}

TEST_F(Exhaust, NoParticleEffectsRemovesTheExhaust) {
  ZVK_Settings::Instance()->dontUseAnyParticleEffects = true;
  SceneObject* pipe = SceneObject::Create("Second Exhaust", &car->transform());
  pipe->AddComponent<ParticleSystem>();
  // The Ref reads null once the object is destroyed, where the raw pointer would dangle.
  Ref<SceneObject> ref = pipe;
  pipe->AddComponent<ZVK_Exhaust>();
  Frames(2);
  // The settings instance is shared, so the switch is put back before the check.
  ZVK_Settings::Instance()->dontUseAnyParticleEffects = false;
  EXPECT_EQ(ref.get(), nullptr);
}

}  // namespace dj::test
