// ChassisRig: the plain test vehicle of the physics plausibility suite and benchmarks — a
// 1500 kg box 1.8 × 1.4 × 4.2 m on four wheels of radius 0.35 m — and the ground it drives on.
// Header-only so bench/bench_physics.cpp can share it.
#pragma once

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace dj::testrig {

struct ChassisSpec {
  float mass = 1500;                   // kg
  Vector3 size{1.8f, 1.4f, 4.2f};      // m
  /// Low centre of mass (0.45 m above the ground at rest), so 1.25 g of grip cannot roll
  /// the tall box over.
  Vector3 centerOfMass{0, -0.5f, 0};
  float wheelRadius = 0.35f;
  float wheelMass = 20;
  float halfTrack = 0.8f;              // m, wheel x
  float halfBase = 1.5f;               // m, wheel z
  float wheelY = -0.5f;                // m, top of the suspension travel below the body origin
  JointSpring spring{45000, 2500, 0.5f};
  float travel = 0.2f;
  float dampingRate = 0.25f;
  WheelFrictionCurve forward{0.375f, 1.0f, 0.8f, 0.5f, 1.25f};
  WheelFrictionCurve sideways{0.275f, 1.0f, 0.5f, 0.75f, 1.25f};

  /// Height of the body origin above flat ground with the wheels at targetPosition.
  float RestHeight() const { return -wheelY + (1 - spring.targetPosition) * travel + wheelRadius; }
};

struct Chassis {
  SceneObject* root = nullptr;
  Rigidbody* body = nullptr;
  BoxCollider* box = nullptr;
  WheelCollider* wheels[4] = {};  // front left, front right, rear left, rear right

  WheelCollider& fl() const { return *wheels[0]; }
  WheelCollider& fr() const { return *wheels[1]; }
  WheelCollider& rl() const { return *wheels[2]; }
  WheelCollider& rr() const { return *wheels[3]; }
  void SetMotor(float front, float rear) const {
    wheels[0]->motorTorque = wheels[1]->motorTorque = front;
    wheels[2]->motorTorque = wheels[3]->motorTorque = rear;
  }
  void SetBrake(float torque) const {
    for (WheelCollider* w : wheels) w->brakeTorque = torque;
  }
  void SetSteer(float degrees) const { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
  float ForwardSpeed() const { return Vector3::Dot(body->velocity(), body->transform().forward()); }
};

inline Chassis BuildChassis(Scene& scene, Vector3 position, Quaternion rotation = Quaternion::identity(),
                            const ChassisSpec& spec = {}) {
  Chassis c;
  c.root = scene.CreateObject("Chassis");
  c.root->transform().SetPositionAndRotation(position, rotation);
  c.box = c.root->AddComponent<BoxCollider>();
  c.box->size = spec.size;
  c.body = c.root->AddComponent<Rigidbody>();
  c.body->mass = spec.mass;
  c.body->angularDrag = 0.05f;
  c.body->SetCenterOfMass(spec.centerOfMass);
  const char* names[4] = {"FL", "FR", "RL", "RR"};
  const float xs[4] = {-spec.halfTrack, spec.halfTrack, -spec.halfTrack, spec.halfTrack};
  const float zs[4] = {spec.halfBase, spec.halfBase, -spec.halfBase, -spec.halfBase};
  for (int i = 0; i < 4; ++i) {
    SceneObject* w = scene.CreateObject(names[i], &c.root->transform());
    w->transform().SetLocalPosition(Vector3(xs[i], spec.wheelY, zs[i]));
    WheelCollider* wc = w->AddComponent<WheelCollider>();
    wc->radius = spec.wheelRadius;
    wc->mass = spec.wheelMass;
    wc->suspensionDistance = spec.travel;
    wc->suspensionSpring = spec.spring;
    wc->wheelDampingRate = spec.dampingRate;
    wc->forwardFriction = spec.forward;
    wc->sidewaysFriction = spec.sideways;
    c.wheels[i] = wc;
  }
  return c;
}

/// A static slab whose top face is the plane through `top` with the given rotation.
inline BoxCollider* BuildGround(Scene& scene, Vector3 top = Vector3(), Quaternion rotation = Quaternion::identity(),
                                Vector3 size = Vector3(2000, 2, 2000)) {
  SceneObject* g = scene.CreateObject("Ground");
  g->transform().SetPositionAndRotation(top - rotation * Vector3(0, size.y * 0.5f, 0), rotation);
  auto* box = g->AddComponent<BoxCollider>();
  box->size = size;
  return box;
}

/// A slope rising along +z by `grade` (0.15 = 15 %).
inline Quaternion SlopeRotation(float grade) { return Quaternion::AngleAxis(-std::atan(grade) * kRad2Deg, Vector3::right()); }

}  // namespace dj::testrig
