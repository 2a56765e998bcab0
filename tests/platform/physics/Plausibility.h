// Plausibility: driving scenarios of the test chassis through the platform alone (engine,
// physics module, wheel colliders; torques set directly). Each returns the figures the
// plausibility tests check and the benchmark reports. Header-only (shared with the bench).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "ChassisRig.h"
#include "platform/physics/PhysicsModule.h"

namespace dj::testrig {

constexpr double kStep = 0.02;  // s, the engine's default fixed step
constexpr float kG = 9.81f;

/// One engine with physics and a ground slab.
struct Track {
  Engine engine;
  PhysicsModule physics{engine};
  Scene& scene() { return engine.activeScene(); }
  void Run(int steps) {
    for (int i = 0; i < steps; ++i) engine.Tick(kStep);
  }
  static int Steps(double seconds) { return static_cast<int>(std::lround(seconds / kStep)); }
};

struct RestResult {
  float drift = 0;     // m, over the measured window
  float maxSpeed = 0;  // m/s in the window
};

/// Settles `settle` s on flat ground, then measures drift and speed over `window` s.
inline RestResult RestOnFlat(double settle = 3, double window = 10) {
  Track t;
  BuildGround(t.scene());
  ChassisSpec spec;
  Chassis c = BuildChassis(t.scene(), Vector3(0, spec.RestHeight() + 0.02f, 0));
  t.Run(Track::Steps(settle));
  const Vector3 start = c.root->transform().position();
  RestResult r;
  for (int i = 0; i < Track::Steps(window); ++i) {
    t.Run(1);
    r.maxSpeed = std::max(r.maxSpeed, c.body->velocity().magnitude());
  }
  r.drift = Vector3::Distance(c.root->transform().position(), start);
  return r;
}

/// Parks facing up a slope of `grade` with `brake` N·m on every wheel; movement over
/// `window` s after one second of settling.
inline float SlopeBrakeDrift(float grade = 0.15f, float brake = 2000, double window = 10) {
  Track t;
  const Quaternion slope = SlopeRotation(grade);
  BuildGround(t.scene(), Vector3(), slope);
  ChassisSpec spec;
  Chassis c = BuildChassis(t.scene(), slope * Vector3(0, spec.RestHeight() + 0.02f, 0), slope);
  c.SetBrake(brake);
  t.Run(Track::Steps(1));
  const Vector3 start = c.root->transform().position();
  t.Run(Track::Steps(window));
  return Vector3::Distance(c.root->transform().position(), start);
}

struct BrakeResult {
  float distance = 0;       // m, scaled to exactly 100 km/h
  float lateralDrift = 0;   // m off the straight line
  float yawDegrees = 0;     // heading change
  float startSpeed = 0;     // m/s when the brakes went on
};

/// Stopping distance from 100 km/h with `torque` N·m on every wheel.
inline BrakeResult BrakeFrom100(float torque = 6000) {
  Track t;
  BuildGround(t.scene());
  ChassisSpec spec;
  Chassis c = BuildChassis(t.scene(), Vector3(0, spec.RestHeight(), -900));
  const float v0 = 100.0f / 3.6f;
  c.body->SetVelocity(Vector3(0, 0, v0));
  t.Run(Track::Steps(1));  // wheels spin up, suspension settles
  BrakeResult r;
  r.startSpeed = c.body->velocity().magnitude();
  const Vector3 start = c.root->transform().position();
  const Vector3 heading = c.root->transform().forward();
  c.SetBrake(torque);
  for (int i = 0; i < Track::Steps(30) && c.body->velocity().magnitude() > 0.05f; ++i) t.Run(1);
  const Vector3 end = c.root->transform().position();
  const float scale = (v0 * v0) / (r.startSpeed * r.startSpeed);
  r.distance = (end - start).magnitude() * scale;
  r.lateralDrift = std::fabs(end.x - start.x);
  r.yawDegrees = Vector3::Angle(heading, c.root->transform().forward());
  return r;
}

struct SkidPadResult {
  float maxLateral = 0;      // m/s², largest smoothed lateral acceleration
  float limit = 0;           // m/s², sideways extremum × stiffness × g
  std::vector<float> samples;  // smoothed lateral acceleration per step
};

/// Circles with a fixed steer angle while the speed target rises until the tyres let go.
inline SkidPadResult SkidPad(float steerDegrees = 10, double seconds = 14) {
  Track t;
  BuildGround(t.scene());
  ChassisSpec spec;
  Chassis c = BuildChassis(t.scene(), Vector3(0, spec.RestHeight(), 0));
  c.body->SetVelocity(Vector3(0, 0, 8));
  t.Run(Track::Steps(0.5));
  c.SetSteer(steerDegrees);
  SkidPadResult r;
  r.limit = spec.sideways.extremumValue * spec.sideways.stiffness * kG;
  Vector3 lastV = c.body->velocity();
  float smooth = 0;
  const int steps = Track::Steps(seconds);
  for (int i = 0; i < steps; ++i) {
    const float target = 8.0f + static_cast<float>(i) * static_cast<float>(kStep) * 1.0f;  // +1 m/s per second
    const float v = c.body->velocity().magnitude();
    const float torque = std::clamp((target - v) * 3000.0f, 0.0f, 2000.0f);
    // All four wheels driven in proportion to their load (an ideal differential), so no
    // tyre spends much of its grip on drive.
    float load[4], total = 0;
    for (int k = 0; k < 4; ++k) {
      WheelHit h;
      c.wheels[k]->GetGroundHit(h);
      load[k] = h.force;
      total += h.force;
    }
    for (int k = 0; k < 4; ++k) c.wheels[k]->motorTorque = total > 0 ? torque * load[k] / total : torque * 0.25f;
    t.Run(1);
    const Vector3 nv = c.body->velocity();
    const Vector3 a = (nv - lastV) / static_cast<float>(kStep);
    lastV = nv;
    Vector3 dir = Vector3(nv.x, 0, nv.z).normalized();
    const Vector3 side = Vector3::Cross(Vector3::up(), dir);
    const float lat = std::fabs(Vector3::Dot(a, side));
    smooth += (lat - smooth) * 0.2f;  // ~0.1 s smoothing
    r.samples.push_back(smooth);
    if (i > Track::Steps(1)) r.maxLateral = std::max(r.maxLateral, smooth);
  }
  return r;
}

struct DropResult {
  bool touchedDown = false;
  bool leftGroundAfterLanding = false;
  float maxRebound = 0;  // m above rest height after landing
  float finalRpm = 0;
};

/// Falls from 1 m above rest height onto flat ground.
inline DropResult DropFromOneMetre() {
  Track t;
  BuildGround(t.scene());
  ChassisSpec spec;
  Chassis c = BuildChassis(t.scene(), Vector3(0, spec.RestHeight() + 1.0f, 0));
  DropResult r;
  for (int i = 0; i < Track::Steps(4); ++i) {
    t.Run(1);
    bool all = true, any = false;
    for (WheelCollider* w : c.wheels) {
      all = all && w->isGrounded();
      any = any || w->isGrounded();
    }
    if (!r.touchedDown && all) r.touchedDown = true;
    else if (r.touchedDown) {
      if (!any) r.leftGroundAfterLanding = true;
      r.maxRebound = std::max(r.maxRebound, c.root->transform().position().y - spec.RestHeight());
    }
  }
  return r;
}

struct StraightResult {
  std::vector<float> speeds;   // m/s per step while driving
  float cruiseSpeed = 0;       // m/s after the motor was released
  float worstSurfaceError = 0; // max |ω·r − v| / v over the four wheels at cruise
};

/// Rear-wheel drive with a constant torque for `driveSeconds`, then coasting for a second.
inline StraightResult StraightLine(float rearTorque = 600, double driveSeconds = 6) {
  Track t;
  BuildGround(t.scene());
  ChassisSpec spec;
  Chassis c = BuildChassis(t.scene(), Vector3(0, spec.RestHeight(), -900));
  t.Run(Track::Steps(1));
  StraightResult r;
  c.SetMotor(0, rearTorque);
  for (int i = 0; i < Track::Steps(driveSeconds); ++i) {
    t.Run(1);
    r.speeds.push_back(c.ForwardSpeed());
  }
  c.SetMotor(0, 0);
  t.Run(Track::Steps(1));
  r.cruiseSpeed = c.ForwardSpeed();
  for (WheelCollider* w : c.wheels) {
    const float surface = w->rpm() * 2.0f * 3.14159265f / 60.0f * w->radius;
    r.worstSurfaceError = std::max(r.worstSurfaceError, std::fabs(surface - r.cruiseSpeed) / r.cruiseSpeed);
  }
  return r;
}

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 velocity;
};

/// A scripted drive (throttle, steering, braking) for determinism checks.
inline Pose ScriptedDrive() {
  Track t;
  BuildGround(t.scene());
  ChassisSpec spec;
  Chassis c = BuildChassis(t.scene(), Vector3(0, spec.RestHeight() + 0.3f, 0));
  for (int i = 0; i < Track::Steps(6); ++i) {
    const float time = static_cast<float>(i) * static_cast<float>(kStep);
    c.SetMotor(0, time < 3 ? 900.0f : 0.0f);
    c.SetSteer(std::sin(time * 2.0f) * 20.0f);
    c.SetBrake(time > 4.5f ? 3000.0f : 0.0f);
    t.Run(1);
  }
  return {c.root->transform().position(), c.root->transform().rotation(), c.body->velocity()};
}

}  // namespace dj::testrig
