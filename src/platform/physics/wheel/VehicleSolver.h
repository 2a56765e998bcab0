// VehicleSolver: the tyre and spin model of the wheels of one body for one physics step,
// free of Bullet. The body's velocity is integrated locally through sub-steps together with
// every wheel's spin; each sub-step solves, per wheel, the brake and the longitudinal tyre
// force as one block (locked / rolling, sticking / sliding), the lateral force, the friction
// ellipse and the bump stop by projected Gauss-Seidel. The summed impulses are then applied to
// the real body as constant forces over the step.
#pragma once

#include "platform/core/math/Vector.h"
#include "platform/physics/WheelFrictionCurve.h"

namespace dj::wheel {

/// A 3×3 matrix, row-major (world inverse inertia).
struct Mat3 {
  float m[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  Vector3 operator*(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
};

struct BodyDynamics {
  float invMass = 0;          ///< 1/kg; 0 for a body that does not move (kinematic)
  Mat3 invInertia;            ///< world-space inverse inertia about the centre of mass
  Vector3 linearVelocity;     ///< m/s of the centre of mass (updated: predicted end of step)
  Vector3 angularVelocity;    ///< rad/s
  Vector3 force;              ///< N, constant over the step (gravity, suspension, game forces)
  Vector3 torque;             ///< N·m about the centre of mass
};

struct WheelContact {
  // The wheel.
  float radius = 0.5f;        ///< m
  float inertia = 1;          ///< kg·m² about the axle
  float motorTorque = 0;      ///< N·m
  float brakeTorque = 0;      ///< N·m (≥ 0)
  float dampingRate = 0;      ///< N·m·s
  WheelFrictionCurve forward, sideways;
  float omega = 0;            ///< rad/s, in and out
  // The contact (grounded wheels).
  bool grounded = false;
  Vector3 r;                  ///< force point minus centre of mass, m
  Vector3 forwardDir, sideDir;  ///< unit tyre axes in the ground plane
  Vector3 bumpAxis;           ///< unit suspension axis (towards the body)
  Vector3 groundVelocity;     ///< velocity of the ground under the contact
  float load = 0;             ///< N, the normal load the friction scales with
  bool bottomed = false;      ///< suspension at its stop: the bump stop acts
  float bumpSpeed = 0;        ///< m/s separation the bump stop asks for
  // Results.
  Vector3 tyreImpulse;        ///< N·s applied to the body over the step
  float bumpImpulse = 0;      ///< N·s along bumpAxis
  float forwardSlip = 0;      ///< reported slips (see WheelHit)
  float sidewaysSlip = 0;

  // Working values of the solver.
  Vector3 cf, cs, cn, af, as, an;
  float kx = 0, ky = 0, kn = 0;
  float px = 0, py = 0, pb = 0, pn = 0;
  float lx = 0, ly = 0, ex = 0, ey = 0, bmax = 0;
};

struct SolverSettings {
  float maxSubstep = 0.005f;   ///< s; a step of dt runs ceil(dt / maxSubstep) sub-steps
  int iterations = 2;          ///< Gauss-Seidel sweeps per sub-step
  /// m/s: below this the tyre may hold up to its peak friction (static grip), and slip
  /// ratios are measured against at least this speed.
  float lowSpeed = 0.5f;
};

/// Advances the wheels' spin and computes their tyre impulses for a step of dt seconds.
void Solve(BodyDynamics& body, WheelContact* wheels, int count, float dt, const SolverSettings& settings = {});

/// Reported slips from contact velocities: vx, vy along the tyre axes relative to the ground,
/// surface = ω·r (m/s).
float ForwardSlip(float vx, float surface, float lowSpeed);
float SidewaysSlip(float vx, float vy, float lowSpeed);

/// Splits `mass` over wheels at body-frame positions (x, z relative to the centre of mass) so
/// the static loads balance about the centre of mass with the smallest spread (falls back to
/// fewer constraints for wheels on one line, and to equal shares).
void SprungMasses(float mass, const float* x, const float* z, int count, float* out);

}  // namespace dj::wheel
