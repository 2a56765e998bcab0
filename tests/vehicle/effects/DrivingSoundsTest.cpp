// Sounds of driving: a gear-shift clip at every shift, the reversing beeper while in
// reverse (louder and higher with speed), wind with speed and the brake squeal while the
// front wheels brake going forward. The car drives on flat asphalt with the real
// synthesised clips, heard on the loopback output.
#include <algorithm>

#include "VehicleAudioFixture.h"

namespace dj::test {
namespace {

class DrivingSounds : public VehicleAudioFixture {
 protected:
  void SetUp() override {
    VehicleAudioFixture::SetUp();
    if (IsSkipped()) return;
    Ground();
    car = SpawnCar();
    ASSERT_TRUE(car);
    Seconds(0.5f);
  }
  /// Objects named `name` under the car's "All Audio Sources".
  int Count(const std::string& name) const {
    int n = 0;
    if (Transform* holder = car->transform().Find("All Audio Sources"))
      for (int i = 0; i < holder->childCount(); ++i) n += holder->GetChild(i)->gameObject()->name() == name;
    return n;
  }
  ZVK_CarControllerV4* car = nullptr;
};

TEST_F(DrivingSounds, EveryShiftPlaysAGearClipThatRemovesItselfAfterwards) {
  Input().throttleInput = 1;
  int shifts = 0, gear = car->currentGear;
  for (int i = 0; i < 500 && shifts < 2; ++i) {
    Frames(1);
    if (car->changingGear && Count("Gear Shifting AudioSource") > 0) {
      AudioSource* s = car->gearShiftingSound.get();
      ASSERT_TRUE(s);
      EXPECT_TRUE(s->isPlaying());
      EXPECT_TRUE(s->clip);
      EXPECT_FLOAT_EQ(s->volume, car->Settings()->maxGearShiftingSoundVolume);
      while (car->changingGear) Frames(1);
      EXPECT_NE(car->currentGear, gear);
      gear = car->currentGear;
      ++shifts;
    }
  }
  EXPECT_EQ(shifts, 2);
  // The clip is 0.3 s long; its object goes once it has been heard.
  Input().throttleInput = 0;
  Seconds(1.0f);
  EXPECT_EQ(Count("Gear Shifting AudioSource"), 0);
}

TEST_F(DrivingSounds, TheReversingBeeperPlaysOnlyInReverseAndRisesWithSpeed) {
  AudioSource* beeper = car->reversingSound.get();
  ASSERT_TRUE(beeper);
  EXPECT_FALSE(beeper->isPlaying());
  Input().brakeInput = 1;  // held at rest: the automatic gearbox selects reverse
  Seconds(1.0f);
  ASSERT_EQ(car->direction, -1);
  EXPECT_TRUE(beeper->isPlaying());
  const float slow = beeper->volume;
  Seconds(2.0f);
  EXPECT_GT(car->speed, 5);
  EXPECT_GT(beeper->volume, slow);
  EXPECT_NEAR(beeper->pitch, beeper->volume, 1e-5f);
  // Reversing: the brake squeal is silent whatever the brakes do.
  EXPECT_FLOAT_EQ(car->brakeSound->volume, 0);

  // W brakes while reversing; once stopped the gearbox goes back to first.
  Input().brakeInput = 0;
  Input().throttleInput = 1;
  for (int i = 0; i < 200 && car->direction == -1; ++i) Frames(1);
  EXPECT_EQ(car->direction, 1);
  Frames(2);
  EXPECT_FALSE(beeper->isPlaying());
}

TEST_F(DrivingSounds, WindGrowsWithSpeedAndTheBrakesSquealWhileTheFrontWheelsBrake) {
  AudioSource* wind = car->windSound.get();
  AudioSource* brake = car->brakeSound.get();
  ASSERT_TRUE(wind && brake);
  EXPECT_NEAR(wind->volume, 0, 1e-3f);
  Input().throttleInput = 1;
  Seconds(6);
  const float fast = car->speed;
  ASSERT_GT(fast, 60);
  EXPECT_NEAR(wind->volume, fast / 300 * 0.1f, 0.005f);
  EXPECT_GE(wind->pitch, 0.9f);
  EXPECT_LE(wind->pitch, 1.0f);
  EXPECT_FLOAT_EQ(brake->volume, 0);

  // ABS lets the brakes off now and then; the squeal follows them.
  Input().throttleInput = 0;
  Input().brakeInput = 1;
  float loudest = 0;
  for (int i = 0; i < 25; ++i) {
    Frames(1);
    loudest = std::max(loudest, brake->volume);
    EXPECT_LE(brake->volume, 0.1f + 1e-6f);
  }
  EXPECT_GT(loudest, 0.08f);
}

}  // namespace
}  // namespace dj::test
