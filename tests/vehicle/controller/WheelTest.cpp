// The wheel model on the sample car: torque and brake thresholds, ABS, traction control,
// the overtorque cut, Ackermann steering with toe, frictions by surface, deflation and
// the terrain's texture layers.
#include "../VehicleFixture.h"

#include "platform/physics/Terrain.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/TerrainData.h"
#include "platform/render/ParticleSystem.h"

namespace dj::test {

class Wheels : public VehicleFixture {
 protected:
  // Each test starts with the sample car at rest on the ground. A fatal failure here makes
  // googletest skip the test body, so the tests use car and the wheel pointers without checking
  // them again.
  void SetUp() override {
    VehicleFixture::SetUp();
    Ground();
    car = SpawnCar();
    ASSERT_NE(car, nullptr) << Errors();
    Frames(25);  // settle on the ground
    fl = car->FrontLeftWheelCollider.get();
    fr = car->FrontRightWheelCollider.get();
    rl = car->RearLeftWheelCollider.get();
  }
  ZVK_CarControllerV4* car = nullptr;
  // Borrowed pointers into the car's wheels; they are valid for as long as the spawned car exists.
  ZVK_WheelCollider *fl = nullptr, *fr = nullptr, *rl = nullptr;
};

TEST_F(Wheels, TinyTorquesAreAppliedAsZero) {
  // Traction control could lower the torque as well, so it is off and the threshold acts alone.
  // The limit goes by size and includes 1: both 1 and -1 become 0, while 1.5 and -250 pass through
  // with their sign.
  car->TCS = false;
  struct Case {
    float in, out;
  } cases[] = {{1, 0}, {-1, 0}, {1.5f, 1.5f}, {-250, -250}, {0.3f, 0}};
  for (const Case& k : cases) {
    rl->ApplyMotorTorque(k.in);
    EXPECT_FLOAT_EQ(rl->GetWheelCollider()->motorTorque, k.out) << "motor " << k.in;
  }
  car->ABS = false;
  for (const Case& k : cases) {
    rl->ApplyBrakeTorque(k.in);
    EXPECT_FLOAT_EQ(rl->GetWheelCollider()->brakeTorque, k.out) << "brake " << k.in;
  }
}

TEST_F(Wheels, ABSReleasesAtTheThresholdUnlessTheHandbrakeIsOn) {
  car->ABS = true;
  car->ABSThreshold = 0.35f;
  // The threshold is inclusive and ignores the sign of the slip: -0.34 brakes with the full 2000,
  // while -0.35 and 0.5 release the wheel completely.
  struct Case {
    float slip, handbrake, applied;
    bool act;
  } cases[] = {
      {-0.34f, 0, 2000, false},
      {-0.35f, 0, 0, true},
      {-1, 0, 0, true},
      {0.5f, 0, 0, true},
      {-1, 0.11f, 2000, false},  // handbrake above 0.1 bypasses ABS
      {-1, 0.1f, 0, true},
  };
  for (const Case& k : cases) {
    // The flag starts at the opposite of the expected result, so a call that forgot to write it
    // would fail.
    car->ABSAct = !k.act;
    car->handbrakeInput = k.handbrake;
    // The slip goes straight into the last wheel hit. No frame may run between this and the brake
    // call, or the wheel could measure its own slip again.
    fl->wheelHit.forwardSlip = k.slip;
    fl->ApplyBrakeTorque(2000);
    EXPECT_FLOAT_EQ(fl->GetWheelCollider()->brakeTorque, k.applied) << "slip " << k.slip << " hb " << k.handbrake;
    // With ABS bypassed by the handbrake, the applied torque is what matters and the flag is not
    // checked.
    if (k.handbrake <= 0.1f) {
      EXPECT_EQ(car->ABSAct, k.act) << "slip " << k.slip;
    }
  }
}

TEST_F(Wheels, TractionControlCutsSpinningDrive) {
  car->TCS = true;
  car->TCSStrength = 0.5f;
  rl->groundIndex = 0;  // asphalt: slip threshold 0.25
  rl->wheelSlipAmountForward = 0.2f;
  rl->ApplyMotorTorque(1000);
  EXPECT_FALSE(car->TCSAct);
  EXPECT_FLOAT_EQ(rl->GetWheelCollider()->motorTorque, 1000);
  // A wheel spinning forwards: lift the car and give it gas.
  car->Rigid()->isKinematic = true;
  car->transform().SetPosition({0, 3, 0});
  Input().throttleInput = 1;
  Seconds(1);
  Input().throttleInput = 0;
  ASSERT_GT(rl->GetWheelCollider()->rpm(), 1);
  rl->wheelRPM2Speed = 10;  // below first gear's limit, so only traction control acts
  rl->wheelSlipAmountForward = 0.5f;
  rl->ApplyMotorTorque(1000);
  EXPECT_TRUE(car->TCSAct);
  // 1000 − 0.5·1000·0.5 = 750, then 750 − 750·0.5·0.5 = 562.5.
  EXPECT_FLOAT_EQ(rl->GetWheelCollider()->motorTorque, 562.5f);
}

TEST_F(Wheels, OvertorqueCutsAtGearAndReverseLimits) {
  // The speeds in the table are built around this limit. If the sample car's first gear changes,
  // this fails first and points to the cause.
  ASSERT_EQ(car->gears[0].maxSpeed, 65);
  // The limit includes its own value and goes by size, so 65 and -65 both cut. In reverse it is
  // 0.65 * 65 = 42.25, which puts 42.2 just below and -42.3 just past it. Second gear accepts 100.
  struct Case {
    int gear, direction;
    float wheelSpeed;
    bool cut;
  } cases[] = {
      {0, 1, 64.9f, false}, {0, 1, 65, true},   {0, 1, -65, true},
      {0, -1, 42.2f, false}, {0, -1, -42.3f, true},  // reverse: 65 % of 65 km/h
      {1, 1, 100, false},
  };
  for (const Case& k : cases) {
    car->currentGear = k.gear;
    car->direction = k.direction;
    rl->wheelRPM2Speed = k.wheelSpeed;
    EXPECT_EQ(rl->CheckOvertorque(), k.cut) << "gear " << k.gear << " dir " << k.direction << " at " << k.wheelSpeed;
  }
  car->currentGear = 0;
  car->direction = 1;
  // With the wheel at a standstill the gear limit cannot cut, so each check below is decided by
  // one cause: first the car's own speed against limitMaxSpeedAt, where 10 at a limit of 10
  // already cuts, then the stopped engine.
  rl->wheelRPM2Speed = 0;
  car->speed = 10;
  EXPECT_FALSE(rl->CheckOvertorque());
  car->limitMaxSpeed = true;
  car->limitMaxSpeedAt = 10;
  EXPECT_TRUE(rl->CheckOvertorque());
  car->limitMaxSpeed = false;
  car->KillEngine();
  EXPECT_TRUE(rl->CheckOvertorque()) << "no drive with the engine off";
}

TEST_F(Wheels, AckermannSteeringWithToe) {
  // The same toe value turns the two sides in opposite directions: +2 on the left wheel and -2 on
  // the right.
  fl->toe = 2;
  fr->toe = 2;
  fl->ApplySteering(0, 40);
  fr->ApplySteering(0, 40);
  EXPECT_FLOAT_EQ(fl->GetWheelCollider()->steerAngle, 2);
  EXPECT_FLOAT_EQ(fr->GetWheelCollider()->steerAngle, -2);
  fl->toe = fr->toe = 0;
  // Full right lock with toe removed. The left wheel comes to about 36.8 degrees and the right to
  // about 46.1, so the inner wheel goes past the 40 passed in.
  fl->ApplySteering(1, 40);
  fr->ApplySteering(1, 40);
  // atan(2.55 / (6 ± 0.75)) × 2.55 × 40: the inner (right) wheel turns more.
  EXPECT_NEAR(fl->GetWheelCollider()->steerAngle, std::atan(2.55f / 6.75f) * 2.55f * 40, 1e-3f);
  EXPECT_NEAR(fr->GetWheelCollider()->steerAngle, std::atan(2.55f / 5.25f) * 2.55f * 40, 1e-3f);
  EXPECT_GT(fr->GetWheelCollider()->steerAngle, fl->GetWheelCollider()->steerAngle);
}

TEST_F(Wheels, FrictionsFollowSurfaceGripHandbrakeAndDrift) {
  car->handbrakeInput = 0;
  rl->groundIndex = 1;  // grass: 0.7 forward, 0.65 sideways
  rl->Frictions();
  EXPECT_FLOAT_EQ(rl->GetWheelCollider()->forwardFriction.stiffness, 0.7f);
  EXPECT_FLOAT_EQ(rl->GetWheelCollider()->sidewaysFriction.stiffness, 0.65f);
  // The factors multiply: 0.75 for the handbrake, 0.65 for grass and 2 for the wheel's grip give
  // 0.975.
  car->handbrakeInput = 0.8f;
  rl->sidewaysGrip = 2;
  rl->Frictions();
  EXPECT_FLOAT_EQ(rl->GetWheelCollider()->sidewaysFriction.stiffness, 0.75f * 0.65f * 2);
  fl->groundIndex = 0;
  fl->Frictions();
  EXPECT_FLOAT_EQ(fl->GetWheelCollider()->sidewaysFriction.stiffness, 1) << "the handbrake loosens rear wheels only";
  // The preset's friction curve is on the wheels; the arcade preset does not drift.
  const auto* preset = ZVK_Settings::Instance()->selectedBehaviorType();
  ASSERT_NE(preset, nullptr);
  EXPECT_FLOAT_EQ(fl->GetWheelCollider()->sidewaysFriction.asymptoteValue, preset->sidewaysAsymptoteValue);
  EXPECT_FALSE(car->driftMode);
  // Damping at zero throttle is the surface's.
  car->throttleInput = 0;
  rl->groundIndex = 2;  // sand
  rl->Frictions();
  EXPECT_FLOAT_EQ(rl->GetWheelCollider()->wheelDampingRate, 8);
}

TEST_F(Wheels, TyreParticlesEmitOnTheSurfaceUnderASkiddingWheel) {
  const auto& table = ZVK_GroundMaterials::Instance()->frictions;
  // The wheel holds one particle system for each row of the surface table, in the same order, so
  // groundIndex picks the system directly. They start switched off.
  ASSERT_EQ(rl->allWheelParticles.size(), table.size());
  for (const auto& p : rl->allWheelParticles) {
    ASSERT_NE(p.get(), nullptr);
    EXPECT_TRUE(p->transform().IsChildOf(rl->transform()));
    EXPECT_FALSE(p->emission.enabled);
  }
  struct Case {
    int ground;
    float slip;
    int emitting;  // index of the one emitting system, -1 for none
  } cases[] = {{0, 1, 0}, {1, 1, 1}, {1, 0.3f, -1}, {2, 0.5f, 2}, {0, 0.2f, -1}};
  // The cases share one wheel, so each call must also switch off what the previous one started.
  // Grass at slip 1 emits, and the next case at 0.3 has to stop it again. Checking every system,
  // not just the expected one, catches a leftover.
  for (const Case& k : cases) {
    rl->groundIndex = k.ground;
    rl->totalSlip = k.slip;
    rl->Particles();
    for (size_t i = 0; i < rl->allWheelParticles.size(); ++i)
      EXPECT_EQ(rl->allWheelParticles[i]->emission.enabled, static_cast<int>(i) == k.emitting)
          << "ground " << k.ground << " slip " << k.slip << " system " << i;
  }
}

TEST_F(Wheels, DeflateShrinksTheTyreOnceAndInflateRestores) {
  WheelCollider* wc = fl->GetWheelCollider();
  const float radius = wc->radius;
  fl->Deflate();
  EXPECT_TRUE(fl->deflated);
  // The full radius is remembered in defRadius so that Inflate can restore it. The second Deflate
  // must neither overwrite it with the shrunken value nor shrink the tyre again to 0.64.
  EXPECT_FLOAT_EQ(fl->defRadius, radius);
  EXPECT_FLOAT_EQ(wc->radius, 0.8f * radius);
  fl->Deflate();
  EXPECT_FLOAT_EQ(wc->radius, 0.8f * radius) << "a flat tyre stays at 0.8";
  // On asphalt the sideways stiffness of a sound tyre is 1, so 0.5 here is the effect of the flat
  // tyre.
  fl->groundIndex = 0;
  fl->Frictions();
  EXPECT_FLOAT_EQ(wc->forwardFriction.stiffness, 0.5f);
  EXPECT_FLOAT_EQ(wc->sidewaysFriction.stiffness, 0.5f);
  fl->Inflate();
  EXPECT_FALSE(fl->deflated);
  EXPECT_FLOAT_EQ(wc->radius, radius);
}

TEST_F(Wheels, SpikeStripFlattensTheTyresThatCrossIt) {
  // A strip across the left wheels' track a few metres ahead.
  SceneObject* strip = engine.activeScene().CreateObject("Spikes");
  strip->transform().SetPosition({-0.78f, 0, 6});
  auto* box = strip->AddComponent<BoxCollider>();
  // The box spans x from -1.03 to -0.53 and z from 5.7 to 6.3, and stands 0.02 high. That covers
  // the left wheels' path and leaves the right one clear, which is why fr must stay inflated.
  box->center = {0, 0.01f, 0};
  box->size = {0.5f, 0.02f, 0.6f};
  box->sharedMaterial = Resources::Load<PhysicMaterial>("ZVK Assets/Surfaces/SpikeStrip");
  Input().throttleInput = 1;
  // Drives until the rear wheels are over the strip as well. The limit of 300 frames keeps a car
  // that gets stuck from hanging the test.
  for (int i = 0; i < 300 && car->transform().position().z < 9; ++i) Frames(1);
  Input().throttleInput = 0;
  EXPECT_TRUE(fl->deflated);
  EXPECT_TRUE(rl->deflated);
  EXPECT_FALSE(fr->deflated);
  // 0.28 is 0.8 of the tyre's 0.35. Both the strip and the rolling contact lasted several frames,
  // so the tyre must have shrunk just once.
  EXPECT_NEAR(fl->GetWheelCollider()->radius, 0.28f, 1e-5f);
}

using WheelTerrain = VehicleFixture;

TEST_F(WheelTerrain, LayersPickTheirSurface) {
  // A flat terrain under the car whose collider uses the dirt material: its layers map
  // to entries 3, 1, 2, 0 in the shipped table.
  auto* data = static_cast<TerrainData*>(Resources::Add("Test/FlatTerrain", std::make_unique<TerrainData>()));
  data->size = {200, 10, 200};
  data->SetHeightmapResolution(33);
  data->SetAlphamapSize(8, 8, 4);
  for (float& w : data->alphamaps) w = 0;  // all weights 0: layer 0
  SceneObject* t = engine.activeScene().CreateObject("Terrain");
  // A terrain extends from its corner, so -100 with a size of 200 puts the car's starting point in
  // the middle. The small lift keeps the surface just above height 0.
  t->transform().SetPosition({-100, 0.001f, -100});
  auto* terrain = t->AddComponent<Terrain>();
  terrain->terrainData = data;
  auto* tc = t->AddComponent<TerrainCollider>();
  tc->terrainData = data;
  tc->sharedMaterial = Resources::Load<PhysicMaterial>("ZVK Assets/Surfaces/Dirt");
  // The scene manager gathers the terrain records two physics steps after it starts.
  SceneObject* m = engine.activeScene().CreateObject("Manager");
  m->AddComponent<ZVK_SceneManager>();
  ZVK_CarControllerV4* car = SpawnCar();
  ASSERT_NE(car, nullptr) << Errors();
  ZVK_WheelCollider* fl = car->FrontLeftWheelCollider.get();
  Frames(25);
  ASSERT_TRUE(ZVK_SceneManager::Instance()->terrainsInitialized);
  ASSERT_TRUE(fl->isGrounded);
  // Dirt is also entry 3 of the table itself, found before the terrain branch.
  EXPECT_EQ(fl->groundIndex, 3);
  // Unmatched material: the terrain branch decides by layer.
  auto* other = static_cast<PhysicMaterial*>(Resources::Add("Test/TerrainMaterial", std::make_unique<PhysicMaterial>()));
  // The new material is in no row of the main table, so the lookup falls through to the terrain
  // branch. It has to be set in three places: on the collider the wheel touches, in the terrain
  // friction entry, and in the manager's record, which was gathered while the collider still used
  // dirt.
  tc->sharedMaterial = other;
  ZVK_GroundMaterials::Instance()->terrainFrictions[0].groundMaterial = other;
  ZVK_SceneManager::Instance()->terrains[0].terrainCollider = other;
  Frames(2);
  EXPECT_EQ(fl->groundIndex, 3) << "all weights 0 read as layer 0";
  TerrainData::Alphamap block = data->GetAlphamaps(0, 0, 8, 8);
  for (int z = 0; z < 8; ++z)
    for (int x = 0; x < 8; ++x) {
      // Weights are stored row by row with the layers side by side: z = 1, x = 2, layer 1 is at (1
      // * 8 + 2) * 4 + 1 = 41. Each cell gets full weight on layer 1 and none elsewhere.
      for (int l = 0; l < 4; ++l) block.weights[(static_cast<size_t>(z) * 8 + x) * 4 + l] = l == 1 ? 1.0f : 0.0f;
    }
  // The lookup reads the weights held in the manager's record, so the edited block goes there;
  // changing the local copy alone would have no effect.
  ZVK_SceneManager::Instance()->terrains[0].mSplatmapData = block;
  Frames(2);
  EXPECT_EQ(fl->groundIndex, 1) << "layer 1 maps to grass";
}

}  // namespace dj::test
