// The wheel solver on its own: brakes that never reverse a spin, locked and spinning wheels
// that stay stable in one 50 Hz step, static grip on a slope, and static load shares.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/physics/wheel/VehicleSolver.h"

namespace dj::wheel {
namespace {

/// A 375 kg quarter of a car on one wheel, moving along +z at `speed`.
BodyDynamics QuarterCar(float speed) {
  BodyDynamics b;
  b.invMass = 1.0f / 375;
  b.linearVelocity = Vector3(0, 0, speed);
  return b;
}

WheelContact GroundedWheel(float load = 375 * 9.81f) {
  WheelContact w;
  w.radius = 0.35f;
  w.inertia = 0.5f * 20 * 0.35f * 0.35f;
  w.forward = {0.375f, 1, 0.8f, 0.5f, 1.25f};
  w.sideways = {0.275f, 1, 0.5f, 0.75f, 1.25f};
  w.grounded = true;
  w.r = Vector3(0, -0.4f, 0);
  w.forwardDir = Vector3::forward();
  w.sideDir = Vector3::right();
  w.bumpAxis = Vector3::up();
  w.load = load;
  return w;
}

TEST(VehicleSolver, BrakeStopsASpinButNeverReversesIt) {
  BodyDynamics b = QuarterCar(0);
  WheelContact w = GroundedWheel();
  w.grounded = false;
  w.omega = 50;
  w.brakeTorque = 1e6f;
  Solve(b, &w, 1, 0.02f);
  EXPECT_EQ(w.omega, 0.0f);
  w.omega = -50;
  Solve(b, &w, 1, 0.02f);
  EXPECT_EQ(w.omega, 0.0f);
  // A weak brake only slows it: 10 N·m for 0.02 s on 1.225 kg·m².
  w.omega = 50;
  w.brakeTorque = 10;
  Solve(b, &w, 1, 0.02f);
  EXPECT_NEAR(w.omega, 50 - 10 * 0.02f / w.inertia, 1e-3f);
}

TEST(VehicleSolver, LockedWheelSlidesAtTheAsymptoteWithoutChatter) {
  BodyDynamics b = QuarterCar(20);
  WheelContact w = GroundedWheel();
  w.brakeTorque = 5000;
  for (int step = 0; step < 10; ++step) {
    const float before = b.linearVelocity.z;
    Solve(b, &w, 1, 0.02f);
    EXPECT_EQ(w.omega, 0.0f);
    EXPECT_NEAR(w.forwardSlip, -1, 1e-6f);
    // Sliding friction: asymptote × stiffness × load, spread over the step.
    EXPECT_NEAR(w.tyreImpulse.z, -0.5f * 1.25f * w.load * 0.02f, 0.5f);
    EXPECT_NEAR(before - b.linearVelocity.z, 0.5f * 1.25f * 9.81f * 0.02f, 1e-3f);
  }
}

TEST(VehicleSolver, SpinningWheelOnTheGroundSettlesWithoutOvershoot) {
  BodyDynamics b = QuarterCar(5);
  WheelContact w = GroundedWheel();
  w.omega = 200;  // surface at 70 m/s over ground at 5 m/s
  float last = w.omega;
  for (int step = 0; step < 50; ++step) {
    Solve(b, &w, 1, 0.02f);
    EXPECT_LE(w.omega, last + 1e-3f);
    EXPECT_GE(w.omega * w.radius, b.linearVelocity.z - 1e-3f);  // never undershoots the ground
    last = w.omega;
  }
  EXPECT_NEAR(w.omega * w.radius, b.linearVelocity.z, 0.01f);
  EXPECT_GT(b.linearVelocity.z, 5);  // the spin pushed the body on
}

TEST(VehicleSolver, StaticGripHoldsABrakedBodyOnASlope) {
  BodyDynamics b = QuarterCar(0);
  b.force = Vector3(0, 0, -375 * 9.81f * 0.148f);  // gravity along a 15 % slope
  WheelContact w = GroundedWheel(375 * 9.81f * 0.989f);
  w.brakeTorque = 500;
  for (int step = 0; step < 100; ++step) Solve(b, &w, 1, 0.02f);
  EXPECT_NEAR(b.linearVelocity.z, 0, 1e-5f);
  EXPECT_EQ(w.omega, 0.0f);
  EXPECT_NEAR(w.forwardSlip, 0, 1e-4f);
}

TEST(VehicleSolver, MotorTorqueFromStandstillDrivesWithoutSlipChatter) {
  BodyDynamics b = QuarterCar(0);
  WheelContact w = GroundedWheel();
  w.motorTorque = 300;  // ~860 N, well inside the grip
  for (int step = 0; step < 50; ++step) Solve(b, &w, 1, 0.02f);
  EXPECT_NEAR(b.linearVelocity.z, 300 / 0.35f / 375 * 1.0f, 0.15f);
  EXPECT_LT(std::fabs(w.forwardSlip), 0.05f);
}

TEST(VehicleSolver, SprungMassesBalanceTheCentreOfMass) {
  struct Case {
    const char* name;
    int n;
    float x[4], z[4];
  };
  const Case cases[] = {
      {"square", 4, {-0.8f, 0.8f, -0.8f, 0.8f}, {1.5f, 1.5f, -1.5f, -1.5f}},
      {"centre forward", 4, {-0.8f, 0.8f, -0.8f, 0.8f}, {1.0f, 1.0f, -2.0f, -2.0f}},
      {"three wheels", 3, {0, -0.8f, 0.8f}, {1.5f, -1.0f, -1.0f}},
      {"one axle", 2, {-0.9f, 0.9f}, {-2, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float m[4] = {};
    SprungMasses(1500, c.x, c.z, c.n, m);
    float sum = 0, mx = 0, mz = 0;
    for (int i = 0; i < c.n; ++i) {
      EXPECT_GE(m[i], 0);
      sum += m[i];
      mx += m[i] * c.x[i];
      mz += m[i] * c.z[i];
    }
    EXPECT_NEAR(sum, 1500, 0.01f);
    EXPECT_NEAR(mx, 0, 0.1f);
    if (std::string(c.name) != "one axle") {
      EXPECT_NEAR(mz, 0, 0.1f);
    }
  }
  float m[4];
  const float x[4] = {-0.8f, 0.8f, -0.8f, 0.8f}, z[4] = {1, 1, -2, -2};
  SprungMasses(1500, x, z, 4, m);
  EXPECT_NEAR(m[0], 500, 0.1f);  // two thirds of the load on the front pair
  EXPECT_NEAR(m[2], 250, 0.1f);
  float one = 0;
  SprungMasses(800, x, z, 1, &one);
  EXPECT_FLOAT_EQ(one, 800);
}

}  // namespace
}  // namespace dj::wheel
