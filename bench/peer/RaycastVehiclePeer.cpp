// RaycastVehiclePeer: the comparison vehicle built from Bullet's btRaycastVehicle.
#include "peer/RaycastVehiclePeer.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <vector>

namespace dj {

// Owns everything the Bullet world points to. Members are destroyed in reverse order, so the
// solver, broadphase and dispatcher declared above the world outlive it, and the shared raycaster
// outlives the cars that use it.
struct RaycastVehiclePeer::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // A plane: Bullet's vehicle probe is not exact on large boxes, and it needs a rigid body.
  btStaticPlaneShape groundShape{btVector3(0, 1, 0), 0};
  btRigidBody ground{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape)};
  btBoxShape box{btVector3(0.9f, 0.7f, 2.1f)};
  btCompoundShape chassisShape;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  struct Car {
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btRaycastVehicle> vehicle;
  };
  std::vector<Car> cars;

  // The world keeps raw pointers, and the cars are declared after it, so they would be freed
  // first. They are unregistered here while their bodies still exist.
  ~Impl() {
    for (Car& c : cars) {
      world.removeVehicle(c.vehicle.get());
      world.removeRigidBody(c.body.get());
    }
    world.removeRigidBody(&ground);
  }
};

RaycastVehiclePeer::RaycastVehiclePeer(int count) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.world.setGravity(btVector3(0, -9.81f, 0));
  m.world.addRigidBody(&m.ground);
  // Centre of mass 0.5 m below the box centre, as on the wheel-collider test chassis.
  m.chassisShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.5f, 0)), &m.box);
  m.raycaster = std::make_unique<btDefaultVehicleRaycaster>(&m.world);
  const float mass = 1500;
  // Bullet's suspension constants are per unit of chassis mass.
  m.tuning.m_suspensionStiffness = 45000 / mass;
  m.tuning.m_suspensionCompression = 2500 / mass;
  m.tuning.m_suspensionDamping = 2500 / mass;
  m.tuning.m_maxSuspensionTravelCm = 20;
  m.tuning.m_frictionSlip = 1.25f;
  btVector3 inertia;
  m.box.calculateLocalInertia(mass, inertia);
  // Smallest square grid that holds all cars: 50 cars give side 8, so car 9 stands at x = -270, z
  // = -270. With a count of 0 the loop never runs, so nothing divides by side.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    Impl::Car car;
    const float x = static_cast<float>(i % side) * 30.0f - 300, z = static_cast<float>(i / side) * 30.0f - 300;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &m.chassisShape, inertia);
    car.body = std::make_unique<btRigidBody>(info);
    car.body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, 0.45f, z)));
    // A sleeping car would cost little to step, so resting bodies are kept awake.
    car.body->setActivationState(DISABLE_DEACTIVATION);
    m.world.addRigidBody(car.body.get());
    car.vehicle = std::make_unique<btRaycastVehicle>(m.tuning, car.body.get(), m.raycaster.get());
    car.vehicle->setCoordinateSystem(0, 1, 2);
    // Rest length so the static load leaves the wheel at half travel.
    const float rest = 0.1f + 375 * 9.81f / 45000;
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear; SetInputs relies on this order. Each
    // carries 375 kg, which compresses the spring by 375 * 9.81 / 45000 = 0.082 m, hence a rest
    // length of about 0.182 m.
    for (int w = 0; w < 4; ++w) {
      const btVector3 at((w % 2 == 0) ? -0.8f : 0.8f, 0, w < 2 ? 1.5f : -1.5f);
      btWheelInfo& wi = car.vehicle->addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), rest, 0.35f, m.tuning, w < 2);
      wi.m_rollInfluence = 1;
    }
    m.world.addVehicle(car.vehicle.get());
    // Only the owning pointers move, so the addresses the world holds stay valid as the vector
    // grows.
    m.cars.push_back(std::move(car));
  }
}

RaycastVehiclePeer::~RaycastVehiclePeer() = default;

// The force goes to each rear wheel, so 1000 N drives with 2000 N in total. Both values hold until
// set again. The index is not checked and must be below count().
void RaycastVehiclePeer::SetInputs(int v, float rearForce, float steer) {
  btRaycastVehicle& car = *impl_->cars[static_cast<size_t>(v)].vehicle;
  car.applyEngineForce(rearForce, 2);
  car.applyEngineForce(rearForce, 3);
  car.setSteeringValue(steer, 0);
  car.setSteeringValue(steer, 1);
}

float RaycastVehiclePeer::Speed(int v) const {
  return impl_->cars[static_cast<size_t>(v)].body->getLinearVelocity().length();
}

int RaycastVehiclePeer::count() const { return static_cast<int>(impl_->cars.size()); }

// Zero substeps turns off Bullet's fixed-step accumulator, so the world advances by dt in a single
// step.
void RaycastVehiclePeer::Step(float dt) { impl_->world.stepSimulation(dt, 0, dt); }

}  // namespace dj
