// The taxi ride's interface without a minimap: a pick starts the search, the taxi drives
// the route it found at the ride's speed, the status line follows, and the ride ends at
// the destination; a pick out of range changes nothing but a warning.
#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "platform/ui/Text.h"
#include "world/TaxiRide.h"
#include "world/TaxiScript.h"

namespace dj::test {
namespace {

class TaxiRideTest : public TrafficTest {};

TEST_F(TaxiRideTest, PickedDestinationIsDrivenToAndTheRideEndsThere) {
  Floor();
  SceneObject* c = Checkpoint("C", {0, 1, 110}, 30)->gameObject();
  SceneObject* b = Checkpoint("B", {0, 1, 70}, -1, {c})->gameObject();
  SceneObject* a = Checkpoint("A", {0, 1, 30}, 40, {b})->gameObject();
  CarAIController* car = Car("Cab", {0, 0.1f, 0});
  car->taxiMode = true;
  car->speedLimit = 0;  // waiting at its rank
  car->nextCheckpoint = a;
  auto* taxi = car->gameObject()->AddComponent<TaxiScript>();
  SceneObject* ui = scene().CreateObject("Status");
  auto* status = ui->AddComponent<Text>();
  auto* ride = scene().CreateObject("Taxi Ride")->AddComponent<TaxiRide>();
  ride->taxi = taxi;
  ride->destinations = {c};
  ride->destinationNames = {"THE END"};
  ride->statusText = status;
  ride->cruiseSpeed = 30;
  Seconds(2);
  EXPECT_LT(Speed(car), 1.0f) << "a taxi waits for its fare";
  EXPECT_FALSE(ui->activeSelf()) << "no status line while idle";

  ride->GoTo(3);
  EXPECT_EQ(ride->state(), TaxiRide::State::Idle);
  EXPECT_TRUE(log.Contains("TaxiRide has no taxi or no destination 3"));

  ride->GoTo(0);
  EXPECT_EQ(ride->state(), TaxiRide::State::Searching);
  Frames(1);
  ASSERT_EQ(ride->state(), TaxiRide::State::Driving);
  EXPECT_EQ(taxi->bestRoute.size(), 3u);
  EXPECT_EQ(car->speedLimit, 30);
  EXPECT_TRUE(ui->activeSelf());
  EXPECT_EQ(status->text.rfind("TAXI \xE2\x86\x92 THE END  ", 0), 0u) << status->text;
  float start = ride->remaining();
  EXPECT_NEAR(start, 110, 3);
  for (int i = 0; i < 60 * 40 && ride->state() == TaxiRide::State::Driving; ++i) Frames(1);
  ASSERT_EQ(ride->state(), TaxiRide::State::Arrived);
  EXPECT_EQ(status->text, "TAXI: ARRIVED AT THE END");
  Seconds(3);
  EXPECT_LT(Speed(car), 1.0f);
  EXPECT_NEAR(Z(car), 110, 12);
}

}  // namespace
}  // namespace dj::test
