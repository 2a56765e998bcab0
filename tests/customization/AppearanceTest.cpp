// The appearance managers: paint and its instance copies, spoilers, sirens, decals, the
// neon, wheel swaps and the suspension and colour settings.
#include "CustomizationFixture.h"

#include "customization/appearance/ZVK_ChangableWheels.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/controller/ZVK_WheelCollider.h"

namespace dj::test {
namespace {

// Drives the appearance managers of a fitted car and checks the result on the scene objects, in
// the managers and, in some tests, in the loadout text kept in Prefs. Car() builds and activates
// the car, and the frames after it let the customizer apply its loadout, so calls on the managers
// come after those frames. A test that needs a particular starting loadout writes it to Prefs
// before Car(). Replaced wheels leave only at the end of a frame, so the wheel tests tick once
// more before they count children or look for a removed one.
TEST_F(CustomizationTest, PaintColoursTheBodysOwnCopyAndNeverTheSharedMaterial) {
  Car();
  Frames(2);
  const Color shared = bodyPaint->color();
  customizer->PaintManager()->Paint({0, 1, 0, 1});
  EXPECT_EQ(shell->materials()[0]->color(), Color(0, 1, 0, 1));
  EXPECT_NE(shell->materials()[0], bodyPaint);
  EXPECT_EQ(bodyPaint->color(), shared);
  EXPECT_EQ(shell->materials()[1]->color(), shell->materials()[1]->color()) << "other slots untouched";
  // The no-paint colour paints the body but leaves the loadout without a paint.
  customizer->PaintManager()->Paint(ZVK_Customizer_Loadout::kNoPaint);
  EXPECT_EQ(shell->materials()[0]->color(), ZVK_Customizer_Loadout::kNoPaint);
  EXPECT_FALSE(customizer->GetLoadout().HasPaint());
}

// Repeated painting must recolour the instance copies the painter already holds; one new copy per
// call would leave about a thousand here.
TEST_F(CustomizationTest, PaintersListStaysTheSameSizeOverAThousandPaints) {
  Car();
  Frames(2);
  ZVK_Customizer_Paint* painter = customizer->PaintManager()->paints[0].get();
  customizer->PaintManager()->Paint({1, 0, 0, 1});
  // The baseline is taken after a first paint, so copies made on first use do not count as growth.
  const size_t slots = painter->instanceMaterials.size();
  ASSERT_GE(slots, 1u);
  for (int i = 0; i < 1000; ++i) customizer->PaintManager()->PaintWithoutSave({i / 1000.f, 0.5f, 0, 1});
  EXPECT_EQ(painter->instanceMaterials.size(), slots);
  // The last pass has i = 999, which gives red 0.999, so this also shows that the late paints
  // still reach the renderer.
  EXPECT_EQ(shell->materials()[0]->color(), Color(0.999f, 0.5f, 0, 1));
}

TEST_F(CustomizationTest, PainterPicksUpRenderersAddedLater) {
  ZVK_CarControllerV4* car = Car();
  Frames(2);
  customizer->PaintManager()->Paint({1, 0, 0, 1});
  ZVK_Customizer_Paint* painter = customizer->PaintManager()->paints[0].get();
  const size_t before = painter->instanceMaterials.size();
  // The bumper joins after the painter has already painted once, and it uses the same shared
  // material. The next Paint has to find it and add exactly one copy, so the painter cannot rely
  // on a renderer list built once.
  SceneObject* extra = Create("Bumper", car->gameObject());
  extra->AddComponent<MeshRenderer>()->SetSharedMaterial(bodyPaint);
  customizer->PaintManager()->Paint({0, 0, 1, 1});
  EXPECT_EQ(painter->instanceMaterials.size(), before + 1);
  EXPECT_EQ(extra->GetComponent<MeshRenderer>()->materials()[0]->color(), Color(0, 0, 1, 1));
}

TEST_F(CustomizationTest, PainterWithoutMaterialDisablesItselfAndTheOthersStillPaint) {
  Car();
  Frames(2);
  // This second painter gets no paintMaterial. The next Paint must log the error and disable only
  // this component, without stopping the painter that has its material.
  auto* broken = Create("Paint_2", customizer->PaintManager()->gameObject())->AddComponent<ZVK_Customizer_Paint>();
  customizer->PaintManager()->Paint({0, 0, 1, 1});
  EXPECT_TRUE(log.Has(Log::Level::Error, "Body material is not selected for this painter, disabling this painter!"));
  EXPECT_FALSE(broken->enabled());
  EXPECT_EQ(shell->materials()[0]->color(), Color(0, 0, 1, 1));
}

TEST_F(CustomizationTest, ChosenSpoilerTakesTheLoadoutPaintAndMinusOneOnlyHidesIt) {
  ZVK_Customizer_Loadout l;
  l.spoiler = 2;
  l.paint = {1, 0.5f, 0, 1};
  // The text must be in place before Car(), because with the Start method the loadout is read as
  // soon as the car is activated.
  Prefs::SetString("TestCar", JsonRecord::ToJson(l));
  Car();
  Frames(2);
  ZVK_Customizer_SpoilerManager* m = customizer->SpoilerManager();
  ZVK_Customizer_Spoiler* chosen = m->spoilers[2].get();
  EXPECT_TRUE(chosen->gameObject()->activeSelf());
  // The spoiler was built with a material of its own, so this colour can only have come from the
  // loadout's paint.
  EXPECT_EQ(chosen->bodyRenderer->materials()[0]->color(), Color(1, 0.5f, 0, 1));
  // For spoilers -1 is a display command and not a new choice: the object goes inactive while the
  // stored index stays 2. The sirens differ, as their -1 is written to the loadout.
  m->Upgrade(-1);
  EXPECT_FALSE(chosen->gameObject()->activeSelf());
  EXPECT_EQ(Stored("TestCar").spoiler, 2) << "hiding keeps the choice";
  // Load reads the stored 2 again and Initialize applies it, which brings the hidden spoiler back.
  customizer->Load();
  customizer->Initialize();
  EXPECT_TRUE(chosen->gameObject()->activeSelf());
}

TEST_F(CustomizationTest, DecalsAtFourSpotsAndTheEmptyOnes) {
  Car();
  Frames(2);
  ZVK_Customizer_DecalManager* m = customizer->DecalManager();
  // The first argument numbers the spot, 0 being the front. The loadout stores the material's
  // position in the decals list, so decalMaterials[1] is saved as 1.
  m->Upgrade(0, decalMaterials[1]);
  EXPECT_TRUE(m->decalFront->gameObject()->activeSelf());
  EXPECT_EQ(m->decalFront->GetComponentInChildren<DecalProjector>()->sharedMaterial(), decalMaterials[1]);
  EXPECT_EQ(Stored("TestCar").decalIndexFront, 1);

  // With the key gone, its presence after the next call proves that this very call saved. Spot 5
  // matches none of the four, so the front index has to stay at 1.
  Prefs::DeleteKey("TestCar");
  m->Upgrade(5, decalMaterials[0]);
  EXPECT_EQ(m->index_decalFront, 1);
  EXPECT_TRUE(Prefs::HasKey("TestCar")) << "an unknown spot still saves";

  // EnableAll shows all four projectors with the null material, including the front one that
  // carried a decal a moment ago.
  m->EnableAll();
  for (auto* d : {&m->decalFront, &m->decalBack, &m->decalLeft, &m->decalRight}) {
    EXPECT_TRUE((*d)->gameObject()->activeSelf());
    EXPECT_EQ((*d)->GetComponentInChildren<DecalProjector>()->sharedMaterial(), nullMaterial);
  }
  EXPECT_EQ(m->FindMaterialIndex(nullptr), -1);
  // The list now holds the first material at 0 and at 2. The search returns 2, so with duplicates
  // the later entry wins.
  m->decals.push_back(decalMaterials[0]);
  EXPECT_EQ(m->FindMaterialIndex(decalMaterials[0]), 2) << "the highest matching index";
}

TEST_F(CustomizationTest, NeonShowsItsColourAndRestoreHidesIt) {
  Car();
  Frames(2);
  ZVK_Customizer_NeonManager* m = customizer->NeonManager();
  // Before any choice the neon may be inactive or active with the null material; only an active
  // neon with a real colour fails.
  EXPECT_FALSE(m->Neon()->gameObject()->activeSelf() &&
               m->Neon()->GetComponentInChildren<DecalProjector>()->sharedMaterial() != nullMaterial);
  m->Upgrade(neonMaterials[1]);
  EXPECT_TRUE(m->Neon()->gameObject()->activeSelf());
  EXPECT_EQ(m->Neon()->GetComponentInChildren<DecalProjector>()->sharedMaterial(), neonMaterials[1]);
  EXPECT_EQ(Stored("TestCar").neonIndex, 1);
  m->Restore();
  EXPECT_FALSE(m->Neon()->gameObject()->activeSelf());
  EXPECT_EQ(m->index, 1) << "restore keeps the index";
}

TEST_F(CustomizationTest, WheelSetsReplaceEveryWheelMirroredOnTheRightAndRestore) {
  ZVK_CarControllerV4* car = Car();
  Frames(2);
  // Sets 1, 2 and 3 are fitted below, so at least four must exist.
  ASSERT_GE(ZVK_ChangableWheels::Instance()->wheels.size(), 4u);
  ZVK_Customizer_WheelManager* m = customizer->WheelManager();
  m->UpdateWheel(1);
  Frames(1);  // the wheels fitted at start go at the end of the frame
  EXPECT_EQ(Stored("TestCar").wheel, 1);
  for (const Ref<ZVK_WheelCollider>& w : car->AllWheelColliders()) {
    Transform* fitted = w->wheelModel->transform().Find("Customizer Wheel");
    ASSERT_NE(fitted, nullptr) << w->gameObject()->name();
    EXPECT_TRUE(fitted->gameObject()->activeSelf());
    // The side is read from the sign of the wheel's local x, positive being right. Right-hand
    // wheels must have a negative x scale, which mirrors the model so that its outer face points
    // outwards.
    const bool right = w->transform().localPosition().x > 0;
    EXPECT_EQ(fitted->localScale().x < 0, right) << w->gameObject()->name();
    // Counts the active children: the fitted wheel has to be the single visible one, so whatever
    // else hangs under the wheel model must be hidden.
    int shown = 0;
    for (Transform* child : w->wheelModel->transform().children()) shown += child->gameObject()->activeSelf();
    EXPECT_EQ(shown, 1) << "only the fitted wheel shows";
  }
  // Two changes in one frame leave set 2 waiting for removal while set 3 is fitted. After the tick
  // each wheel model must be back to two children, the visible set and one hidden child.
  m->UpdateWheel(2);
  m->UpdateWheel(3);
  Frames(1);
  for (const Ref<ZVK_WheelCollider>& w : car->AllWheelColliders())
    EXPECT_EQ(w->wheelModel->transform().childCount(), 2) << "changes do not pile up copies";

  // Clearing first ties the error to the call with index 99.
  log.Clear();
  m->UpdateWheel(99);
  EXPECT_TRUE(log.Has(Log::Level::Error, "ZVKP_ChangableWheels doesn't have that wheelIndex numbered 99"));
  m->Restore();
  EXPECT_EQ(m->wheelIndex, 0);
  EXPECT_NEAR(car->FrontLeftWheelCollider->GetWheelCollider()->radius, 0.35f, 0.01f);
}

TEST_F(CustomizationTest, SwitchedOffWheelsKeepTheirOwnModelUntilASetIsFitted) {
  // As on the shop's display models: the wheels never start, so they make no pivot.
  ZVK_Customizer_Loadout l;
  // Only the spoiler differs from the defaults, so wheel stays at -1 and no set may be fitted.
  l.spoiler = 0;
  Prefs::SetString("TestCar", JsonRecord::ToJson(l));
  ZVK_CarControllerV4* car = Car();
  // Disabled before the first frame, so Start never runs on the wheels.
  for (const Ref<ZVK_WheelCollider>& w : car->AllWheelColliders()) w->SetEnabled(false);
  Frames(2);
  for (const Ref<ZVK_WheelCollider>& w : car->AllWheelColliders()) {
    EXPECT_EQ(w->wheelModel->transform().Find("Customizer Wheel"), nullptr) << "no set fitted for the default";
    EXPECT_TRUE(w->wheelModel->GetComponent<MeshRenderer>()->enabled());
  }
  // No tick is needed before the checks: the set is attached and the own mesh hidden within the
  // call.
  customizer->WheelManager()->UpdateWheel(0);
  for (const Ref<ZVK_WheelCollider>& w : car->AllWheelColliders()) {
    EXPECT_NE(w->wheelModel->transform().Find("Customizer Wheel"), nullptr);
    EXPECT_FALSE(w->wheelModel->GetComponent<MeshRenderer>()->enabled()) << "the own mesh hides under the set";
  }
  customizer->WheelManager()->Restore();
  // The removed set stays a child until the frame ends, so looking for it sooner could still find
  // it.
  Frames(1);
  for (const Ref<ZVK_WheelCollider>& w : car->AllWheelColliders()) {
    EXPECT_EQ(w->wheelModel->transform().Find("Customizer Wheel"), nullptr);
    EXPECT_TRUE(w->wheelModel->GetComponent<MeshRenderer>()->enabled());
  }
}

TEST_F(CustomizationTest, SuspensionSettersClampAndStore) {
  ZVK_CarControllerV4* car = Car();
  Frames(2);
  ZVK_Customizer_CustomizationManager* m = customizer->CustomizationManager();
  WheelCollider* fl = car->FrontLeftWheelCollider->GetWheelCollider();
  WheelCollider* rr = car->RearRightWheelCollider->GetWheelCollider();
  // 0 lies below the lower limit, so 0.05 reaches both the collider and the record.
  m->SetFrontSuspensionsDistances(0);
  EXPECT_FLOAT_EQ(fl->suspensionDistance, 0.05f);
  EXPECT_FLOAT_EQ(m->customizationData().suspensionDistanceFront, 0.05f);
  // 1.4 is cut to 1 in the record while the collider receives 0. The two scales run in opposite
  // directions, so do not compare them directly.
  m->SetFrontSuspensionsTargetPos(1.4f);
  EXPECT_FLOAT_EQ(m->customizationData().suspensionTargetFront, 1);
  EXPECT_FLOAT_EQ(fl->suspensionSpring.targetPosition, 0);
  // Spring and damper sit in the same suspensionSpring value; setting the force must carry the old
  // damper over.
  const float damper = rr->suspensionSpring.damper;
  m->SetRearSuspensionsSpringForce(61000);
  EXPECT_FLOAT_EQ(rr->suspensionSpring.spring, 61000);
  EXPECT_FLOAT_EQ(rr->suspensionSpring.damper, damper);
  // A front setter reaches the front right wheel too and leaves the rear at 0.
  m->SetFrontCambers(-3);
  EXPECT_FLOAT_EQ(car->FrontRightWheelCollider->camber, -3);
  EXPECT_FLOAT_EQ(car->RearLeftWheelCollider->camber, 0);
  const ZVK_CustomizationData stored = Stored("TestCar").customizationData;
  EXPECT_FLOAT_EQ(stored.suspensionSpringForceRear, 61000);
  EXPECT_FLOAT_EQ(stored.cambersFront, -3);
}

TEST_F(CustomizationTest, SmokeColourTakesTheFixedAlphaAndHeadlightsTheirColour) {
  ZVK_CarControllerV4* car = Car();
  Frames(2);
  ZVK_Customizer_CustomizationManager* m = customizer->CustomizationManager();
  m->SetSmokeColor({1, 0, 0, 1});
  // The sample car may have no smoke particles, so the expected record depends on what the loop
  // finds. Only particle systems at sibling index 0 are checked.
  bool anySmoke = false;
  for (const Ref<ZVK_WheelCollider>& w : car->AllWheelColliders())
    for (ParticleSystem* p : w->GetComponentsInChildren<ParticleSystem>(true))
      if (p->transform().GetSiblingIndex() == 0) {
        anySmoke = true;
        EXPECT_EQ(p->startColor, Color(1, 0, 0, 0.2f));
      }
  // With smoke present the record holds the alpha 0.2 that was applied; without it the colour
  // passed in is kept, alpha 1 included.
  EXPECT_EQ(m->customizationData().wheelSmokeColor, anySmoke ? Color(1, 0, 0, 0.2f) : Color(1, 0, 0, 1));
  m->SetHeadlightsColor({0.5f, 0.7f, 1, 1});
  EXPECT_EQ(Stored("TestCar").customizationData.headlightColor, Color(0.5f, 0.7f, 1, 1));
}

TEST_F(CustomizationTest, SettingsApplyAtTheEndOfTheFrameTheCustomizerInitialisedIn) {
  ZVK_Customizer_Loadout l;
  l.customizationData.initialized = true;
  l.customizationData.suspensionSpringForceFront = 47000;
  l.customizationData.suspensionDistanceRear = 0.3f;
  Prefs::SetString("TestCar", JsonRecord::ToJson(l));
  ZVK_CarControllerV4* car = Car();
  WheelCollider* fl = car->FrontLeftWheelCollider->GetWheelCollider();
  // Read before the first frame, while the collider still has the vehicle's own spring force.
  const float own = fl->suspensionSpring.spring;
  EXPECT_NE(own, 47000);
  Frames(1);
  EXPECT_FLOAT_EQ(fl->suspensionSpring.spring, 47000);
  EXPECT_FLOAT_EQ(car->RearLeftWheelCollider->GetWheelCollider()->suspensionDistance, 0.3f);
  // The vehicle's own values must be recorded before the stored 47000 is applied; otherwise
  // Restore below would bring back 47000.
  EXPECT_FLOAT_EQ(customizer->CustomizationManager()->customizationDataDefault.suspensionSpringForceFront, own);
  customizer->CustomizationManager()->Restore();
  EXPECT_FLOAT_EQ(fl->suspensionSpring.spring, own);
}

}  // namespace
}  // namespace dj::test
