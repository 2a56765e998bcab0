// VehicleSolver: sub-stepped wheel spin and tyre impulses (see VehicleSolver.h).
#include "platform/physics/wheel/VehicleSolver.h"

#include <algorithm>
#include <cmath>

namespace dj::wheel {

namespace {

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

/// atan within 0.004 rad, for friction limits inside the sub-steps (reports use std::atan2).
inline float FastAtan(float x) {
  constexpr float kQuarterPi = 0.78539816f, kHalfPi = 1.57079633f;
  const float a = std::fabs(x);
  float r;
  if (a <= 1) r = a * (kQuarterPi + 0.273f * (1 - a));
  else {
    const float inv = 1 / a;
    r = kHalfPi - inv * (kQuarterPi + 0.273f * (1 - inv));
  }
  return x < 0 ? -r : r;
}
inline float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

/// Velocity of the contact along `dir` relative to the ground.
inline float ContactSpeed(const BodyDynamics& b, const WheelContact& w, Vector3 dir, Vector3 cross) {
  return Vector3::Dot(b.linearVelocity, dir) + Vector3::Dot(b.angularVelocity, cross) -
         Vector3::Dot(w.groundVelocity, dir);
}

inline void ApplyImpulse(BodyDynamics& b, Vector3 dir, Vector3 angular, float p) {
  b.linearVelocity += dir * (p * b.invMass);
  b.angularVelocity += angular * p;
}

/// Friction limits of one sub-step from the combined slip (impulse units, × h).
void ComputeLimits(const BodyDynamics& b, WheelContact& w, float h, float lowSpeed) {
  const float vx = ContactSpeed(b, w, w.forwardDir, w.cf);
  const float vy = ContactSpeed(b, w, w.sideDir, w.cs);
  const float us = w.omega * w.radius;
  const float sx = (us - vx) / std::max(std::max(std::fabs(vx), std::fabs(us)), lowSpeed);
  const float sy = FastAtan(vy / std::max(std::fabs(vx), lowSpeed));
  const float esx = std::max(w.forward.extremumSlip, 1e-4f);
  const float esy = std::max(w.sideways.extremumSlip, 1e-4f);
  const float nx = std::fabs(sx) / esx, ny = std::fabs(sy) / esy;
  const float n = std::sqrt(nx * nx + ny * ny);
  const float load = std::max(w.load, 0.0f);
  const float stx = std::max(w.forward.stiffness, 0.0f), sty = std::max(w.sideways.stiffness, 0.0f);
  float cx = 0, cy = 0;
  if (n > 1e-6f) {
    cx = load * stx * w.forward.Evaluate(n * esx) * (nx / n);
    cy = load * sty * w.sideways.Evaluate(n * esy) * (ny / n);
  }
  const float peakX = load * stx * w.forward.Peak();
  const float peakY = load * sty * w.sideways.Peak();
  // Static grip near standstill: the tyre may hold up to its peak.
  const float speed = std::max(std::max(std::fabs(vx), std::fabs(us)), std::fabs(vy));
  const float hold = Clamp(1.0f - speed / lowSpeed, 0.0f, 1.0f);
  w.lx = std::max(cx, hold * peakX) * h;
  w.ly = std::max(cy, hold * peakY) * h;
  w.ex = peakX * h;
  w.ey = peakY * h;
}

/// Brake and longitudinal tyre impulse of one wheel as one block, with the tyre limited to
/// `limit`. Replaces this sub-step's earlier brake and tyre impulses of the wheel.
void SolveLongitudinal(BodyDynamics& b, WheelContact& w, float limit) {
  const float r = w.radius, invI = 1.0f / w.inertia;
  const float vx = ContactSpeed(b, w, w.forwardDir, w.cf);
  // State without this wheel's impulses of the sub-step.
  const float omega0 = w.omega - (w.pb - w.px * r) * invI;
  const float vx0 = vx - w.px * w.kx;
  float p = 0, brake = 0;
  bool done = false;
  if (w.bmax > 0) {
    // Wheel held by the brake: the tyre sticks or slides with the wheel still.
    float pl;
    if (w.kx > 1e-12f) pl = Clamp(-vx0 / w.kx, -limit, limit);
    else pl = vx0 > 0 ? -limit : (vx0 < 0 ? limit : 0.0f);
    const float bl = pl * r - omega0 * w.inertia;
    if (std::fabs(bl) <= w.bmax) {
      p = pl;
      brake = bl;
      done = true;
    } else {
      brake = Sign(bl) * w.bmax;  // the brake slips at its full torque
    }
  }
  if (!done) {
    const float k = r * r * invI + w.kx;
    p = Clamp((omega0 * r + brake * r * invI - vx0) / k, -limit, limit);
  }
  const float dp = p - w.px;
  ApplyImpulse(b, w.forwardDir, w.af, dp);
  w.px = p;
  w.pb = brake;
  w.omega = omega0 + (brake - p * r) * invI;
}

void SolveLateral(BodyDynamics& b, WheelContact& w, float limit) {
  const float vy = ContactSpeed(b, w, w.sideDir, w.cs);
  float target;
  if (w.ky > 1e-12f) target = Clamp(w.py - vy / w.ky, -limit, limit);
  else target = vy > 0 ? -limit : (vy < 0 ? limit : 0.0f);
  ApplyImpulse(b, w.sideDir, w.as, target - w.py);
  w.py = target;
}

void SolveBump(BodyDynamics& b, WheelContact& w) {
  if (w.kn <= 1e-12f) return;
  const float vn = ContactSpeed(b, w, w.bumpAxis, w.cn);
  const float target = std::max(0.0f, w.pn + (w.bumpSpeed - vn) / w.kn);
  ApplyImpulse(b, w.bumpAxis, w.an, target - w.pn);
  w.pn = target;
}

}  // namespace

float ForwardSlip(float vx, float surface, float lowSpeed) {
  const float den = std::max(std::max(std::fabs(vx), std::fabs(surface)), lowSpeed);
  // Signed so that driving reads positive and braking negative in either direction.
  const float sign = std::fabs(vx) >= 0.01f ? Sign(vx) : Sign(surface);
  return sign * (surface - vx) / den;
}

float SidewaysSlip(float vx, float vy, float lowSpeed) { return std::atan2(vy, std::max(std::fabs(vx), lowSpeed)); }

void Solve(BodyDynamics& b, WheelContact* wheels, int count, float dt, const SolverSettings& s) {
  if (dt <= 0 || count <= 0) return;
  const int substeps = std::max(1, static_cast<int>(std::ceil(dt / s.maxSubstep - 1e-4f)));
  const float h = dt / static_cast<float>(substeps);
  const Vector3 linAcc = b.force * b.invMass;
  const Vector3 angAcc = b.invInertia * b.torque;

  for (int i = 0; i < count; ++i) {
    WheelContact& w = wheels[i];
    w.inertia = std::max(w.inertia, 1e-4f);
    w.radius = std::max(w.radius, 1e-3f);
    w.tyreImpulse = Vector3();
    w.bumpImpulse = 0;
    if (!w.grounded) continue;
    w.cf = Vector3::Cross(w.r, w.forwardDir);
    w.cs = Vector3::Cross(w.r, w.sideDir);
    w.cn = Vector3::Cross(w.r, w.bumpAxis);
    w.af = b.invInertia * w.cf;
    w.as = b.invInertia * w.cs;
    w.an = b.invInertia * w.cn;
    w.kx = b.invMass + Vector3::Dot(w.cf, w.af);
    w.ky = b.invMass + Vector3::Dot(w.cs, w.as);
    w.kn = b.invMass + Vector3::Dot(w.cn, w.an);
  }

  for (int step = 0; step < substeps; ++step) {
    // Friction limits from the state the sub-step starts in: a wheel at rest keeps its static
    // grip however hard the motor pulls, up to the peak.
    for (int i = 0; i < count; ++i)
      if (wheels[i].grounded) ComputeLimits(b, wheels[i], h, s.lowSpeed);
    b.linearVelocity += linAcc * h;
    b.angularVelocity += angAcc * h;
    for (int i = 0; i < count; ++i) {
      WheelContact& w = wheels[i];
      // Motor and bearing damping (implicit, stable for any rate).
      w.omega += h * w.motorTorque / w.inertia;
      w.omega /= 1.0f + h * std::max(w.dampingRate, 0.0f) / w.inertia;
      w.bmax = std::max(w.brakeTorque, 0.0f) * h;
      w.px = w.py = w.pb = w.pn = 0;
      if (!w.grounded && w.bmax > 0) {
        // In the air the brake only slows the spin.
        if (std::fabs(w.omega) * w.inertia <= w.bmax) w.omega = 0;
        else w.omega -= Sign(w.omega) * w.bmax / w.inertia;
      }
    }
    for (int it = 0; it < s.iterations; ++it) {
      for (int i = 0; i < count; ++i) {
        WheelContact& w = wheels[i];
        if (!w.grounded) continue;
        SolveLateral(b, w, w.ly);
        SolveLongitudinal(b, w, w.lx);
        // Friction ellipse on the peak forces.
        if (w.ex > 0 && w.ey > 0) {
          const float qx = w.px / w.ex, qy = w.py / w.ey;
          const float q = qx * qx + qy * qy;
          if (q > 1.0f) {
            const float k = 1.0f / std::sqrt(q);
            SolveLateral(b, w, std::fabs(w.py) * k);
            SolveLongitudinal(b, w, std::fabs(w.px) * k);
          }
        }
        if (w.bottomed) SolveBump(b, w);
      }
    }
    for (int i = 0; i < count; ++i) {
      WheelContact& w = wheels[i];
      if (!w.grounded) continue;
      w.tyreImpulse += w.forwardDir * w.px + w.sideDir * w.py;
      w.bumpImpulse += w.pn;
    }
  }

  for (int i = 0; i < count; ++i) {
    WheelContact& w = wheels[i];
    if (!w.grounded) {
      w.forwardSlip = w.sidewaysSlip = 0;
      continue;
    }
    const float vx = ContactSpeed(b, w, w.forwardDir, w.cf);
    const float vy = ContactSpeed(b, w, w.sideDir, w.cs);
    w.forwardSlip = ForwardSlip(vx, w.omega * w.radius, s.lowSpeed);
    w.sidewaysSlip = SidewaysSlip(vx, vy, s.lowSpeed);
  }
}

void SprungMasses(float mass, const float* x, const float* z, int n, float* out) {
  if (n <= 0) return;
  const float equal = mass / static_cast<float>(n);
  for (int i = 0; i < n; ++i) out[i] = equal;
  if (n == 1) return;
  double sx = 0, sz = 0, sxx = 0, szz = 0, sxz = 0;
  for (int i = 0; i < n; ++i) {
    sx += x[i];
    sz += z[i];
    sxx += double(x[i]) * x[i];
    szz += double(z[i]) * z[i];
    sxz += double(x[i]) * z[i];
  }
  const double dn = n;
  // Weights w_i = a + b·x_i + c·z_i with Σw = m, Σw·x = 0, Σw·z = 0 (normal equations).
  double a = mass / dn, bx = 0, cz = 0;
  const double det = dn * (sxx * szz - sxz * sxz) - sx * (sx * szz - sxz * sz) + sz * (sx * sxz - sxx * sz);
  const double scale = dn * std::max(sxx, 1e-9) * std::max(szz, 1e-9);
  if (std::fabs(det) > 1e-6 * scale) {
    // Cramer's rule on [[n, sx, sz], [sx, sxx, sxz], [sz, sxz, szz]] · (a, b, c) = (m, 0, 0).
    a = mass * (sxx * szz - sxz * sxz) / det;
    bx = mass * -(sx * szz - sxz * sz) / det;
    cz = mass * (sx * sxz - sxx * sz) / det;
  } else {
    // Wheels on one line: balance along the longer spread only.
    const bool alongX = (sxx - sx * sx / dn) >= (szz - sz * sz / dn);
    const double s1 = alongX ? sx : sz, s2 = alongX ? sxx : szz;
    const double d2 = dn * s2 - s1 * s1;
    if (std::fabs(d2) > 1e-9 * std::max(dn * s2, 1e-9)) {
      a = mass * s2 / d2;
      (alongX ? bx : cz) = -mass * s1 / d2;
    }
  }
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const double w = std::max(0.0, a + bx * x[i] + cz * z[i]);
    out[i] = static_cast<float>(w);
    sum += w;
  }
  if (sum <= 1e-9) {
    for (int i = 0; i < n; ++i) out[i] = equal;
    return;
  }
  for (int i = 0; i < n; ++i) out[i] = static_cast<float>(out[i] * (mass / sum));
}

}  // namespace dj::wheel
