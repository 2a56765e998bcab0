// ZVK_Telemetry: the driving overlay's figures and its panel.
#include "vehicle/telemetry/ZVK_Telemetry.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"
#include "vehicle/controller/ZVK_GroundMaterials.h"
#include "vehicle/controller/ZVK_WheelCollider.h"
#include "vehicle/scene/ZVK_SceneManager.h"

namespace dj {

// Measures frame and physics time and shows them with the player vehicle's live figures in a text
// panel. Awake builds the panel unless a label is already assigned. Within a frame, FixedUpdate
// counts the steps and stamps the first, then Update turns these into times, resets the count,
// handles the toggle key and calls Refresh while visible. Refresh reads the vehicle from the scene
// manager anew, formats everything into a fixed buffer and changes the label only when the text
// differs.
DJ_REGISTER(ZVK_Telemetry) {
  using T = ZVK_Telemetry;
  t.Field("toggleKey", &T::toggleKey);
  t.Field("visible", &T::visible);
  t.Field("panel", &T::panel);
  t.Field("label", &T::label);
  t.State("frameMs", &T::frameMs);
  t.State("physicsMs", &T::physicsMs);
  t.State("physicsSteps", &T::physicsSteps);
  t.Method("Toggle", &T::Toggle);
}

namespace {

constexpr size_t kTextCapacity = 2048;
const char* kWheelNames[] = {"FL", "FR", "RL", "RR"};

const char* SurfaceName(const ZVK_GroundMaterials& table, int index) {
  // A table entry with no material, or one with an empty name, is shown as a question mark.
  const PhysicMaterial* m = table.Entry(index).groundMaterial.get();
  return m && !m->name().empty() ? m->name().c_str() : "?";
}

const char* On(bool b) { return b ? "on " : "off"; }

}  // namespace

void ZVK_Telemetry::Awake() {
  if (!label) Build();
  // Refresh writes at most 2047 characters, so the text does not have to grow while driving.
  if (Text* l = label.get()) l->text.reserve(kTextCapacity);
  if (SceneObject* p = panel.get()) p->SetActive(visible);
}

void ZVK_Telemetry::Build() {
  // Its own overlay canvas above the driving screen, a dark panel at the top left.
  if (!GetComponent<Canvas>()) {
    auto* canvas = gameObject()->AddComponent<Canvas>();
    canvas->sortingOrder = 90;
  }
  // Canvas and rectangle are added only where missing, so an object already set up with them keeps
  // its own.
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
  SceneObject* p = SceneObject::Create("Telemetry Panel", &transform());
  p->SetLayer(gameObject()->layer());
  auto* rect = p->AddComponent<RectTransform>();
  rect->SetAnchors({0, 1}, {0, 1});
  rect->SetPivot({0, 1});
  // Below the dashboard's button bar, clear of the gauges at the bottom.
  rect->SetAnchoredPosition({12, -92});
  rect->SetSizeDelta({660, 206});
  auto* bg = p->AddComponent<Image>();
  bg->color = {0.04f, 0.05f, 0.12f, 0.78f};
  bg->raycastTarget = false;
  SceneObject* t = SceneObject::Create("Figures", &p->transform());
  auto* trect = t->AddComponent<RectTransform>();
  trect->SetAnchors({0, 0}, {1, 1});
  trect->SetSizeDelta({-20, -16});
  auto* text = t->AddComponent<Text>();
  text->fontSize = 14;
  text->color = {0.75f, 1.0f, 0.95f, 1};
  text->raycastTarget = false;
  text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
  panel = p;
  label = text;
}

void ZVK_Telemetry::Toggle() {
  visible = !visible;
  if (SceneObject* p = panel.get()) p->SetActive(visible);
  // Fills the panel at once, so it does not reappear with the figures from before it was hidden.
  if (visible) Refresh();
}

void ZVK_Telemetry::FixedUpdate() {
  // Only the first step of a frame sets the start time; later ones just raise the count.
  if (stepsThisFrame_++ == 0) firstStep_ = Clock::now();
}

void ZVK_Telemetry::Update() {
  const Clock::time_point now = Clock::now();
  if (haveFrame_) {
    const float ms = std::chrono::duration<float, std::milli>(now - lastFrame_).count();
    // Smoothed by a tenth of the difference per frame: at 10 ms, a single 20 ms frame moves the
    // figure to 11 ms. The first measurement is taken whole, since there is nothing to blend with.
    frameMs = frameMs <= 0 ? ms : frameMs + (ms - frameMs) * 0.1f;
  }
  lastFrame_ = now;
  haveFrame_ = true;
  // From the first physics step of this frame to here: the steps, their simulation and
  // the callbacks after them.
  physicsSteps = stepsThisFrame_;
  // A frame without physics steps reports zero, because firstStep_ would still hold an earlier
  // frame's time.
  physicsMs = stepsThisFrame_ > 0 ? std::chrono::duration<float, std::milli>(now - firstStep_).count() : 0.0f;
  stepsThisFrame_ = 0;
  if (!toggleKey.empty() && Input::GetKeyDown(std::string_view(toggleKey))) Toggle();
  if (visible) Refresh();
}

void ZVK_Telemetry::Refresh() {
  Text* out = label.get();
  if (!out) return;
  char buf[kTextCapacity];
  int n = 0;
  auto put = [&](const char* fmt, auto... args) {
    // snprintf returns the length it wanted to write, so n can pass the buffer size on a cut line.
    // The test then blocks further writes and keeps the remaining size from going negative.
    if (n < static_cast<int>(sizeof buf)) n += std::snprintf(buf + n, sizeof buf - n, fmt, args...);
  };
  put("TELEMETRY   frame %.1f ms   physics %.2f ms (%d step%s)   [%s]\n", frameMs, physicsMs, physicsSteps,
      physicsSteps == 1 ? "" : "s", toggleKey.c_str());
  ZVK_CarControllerV4* v = ZVKSceneManager()->activePlayerVehicle.get();
  if (!v) {
    put("No player vehicle");
  } else {
    char gear[16];
    // Neutral is tested first, so a shift in progress shows N even in reverse.
    if (v->NGear || v->changingGear) {
      std::snprintf(gear, sizeof gear, "N");
    } else if (v->direction == -1) {
      std::snprintf(gear, sizeof gear, "R");
    } else {
      // currentGear counts from zero: 0 is shown as gear 1.
      std::snprintf(gear, sizeof gear, "%d", v->currentGear + 1);
    }
    put("Speed %6.1f km/h   RPM %5.0f / %.0f   Gear %s%s   Clutch %.2f\n", v->speed, v->engineRPM, v->maxEngineRPM, gear,
        v->changingGear ? " (shifting)" : "", v->clutchInput);
    put("Throttle %.2f  Brake %.2f  Steer %+.2f  Handbrake %.2f  NOS %.2f  Engine %s\n", v->throttleInput, v->brakeInput,
        v->steerInput, v->handbrakeInput, v->boostInput, v->engineRunning ? "running" : "off");
    put("Wheel   Load N   Fwd slip  Side slip  Surface    Motor Nm  Brake Nm   rpm\n");
    const Ref<ZVK_WheelCollider>* corners[] = {&v->FrontLeftWheelCollider, &v->FrontRightWheelCollider,
                                               &v->RearLeftWheelCollider, &v->RearRightWheelCollider};
    const ZVK_GroundMaterials& table = *GroundMaterials();
    for (int i = 0; i < 4; ++i) {
      ZVK_WheelCollider* w = corners[i]->get();
      WheelCollider* wc = w ? w->GetWheelCollider() : nullptr;
      // A missing wheel still gets its row, so the others keep their places in the table.
      if (!w || !wc) {
        put("%-6s  (none)\n", kWheelNames[i]);
        continue;
      }
      // The contact force and ground index are read only while the wheel is grounded; otherwise
      // the row shows zero load and "air".
      put("%-6s %7.0f   %+7.3f   %+7.3f   %-9s %8.0f  %8.0f  %5.0f%s\n", kWheelNames[i],
          w->isGrounded ? w->wheelHit.force : 0.0f, w->wheelSlipAmountForward, w->wheelSlipAmountSideways,
          w->isGrounded ? SurfaceName(table, w->groundIndex) : "air", wc->motorTorque, wc->brakeTorque, wc->rpm(),
          w->deflated ? " flat" : "");
    }
    // These flags tell what is intervening now; the row after shows which aids are switched on.
    put("Acting  ABS %s  TCS %s  ESP %s  rev limiter %s  %s%s\n", v->ABSAct ? "YES" : "-  ", v->TCSAct ? "YES" : "-  ",
        v->ESPAct ? "YES" : "-  ", v->cutGas ? "CUT" : "-  ", v->underSteering ? "understeer " : "",
        v->overSteering ? "oversteer" : "");
    put("Switch  ABS %s TCS %s ESP %s  steer helper %s traction helper %s ang. drag %s\n", On(v->ABS), On(v->TCS),
        On(v->ESP), On(v->steeringHelper), On(v->tractionHelper), On(v->angularDragHelper));
    put("Slip front %.2f rear %.2f   drift %.2f%s", v->frontSlip, v->rearSlip, v->driftAngle,
        v->driftingNow ? "  DRIFTING" : "");
  }
  // Brings n back to the characters really held: after a cut line that is 2047, the last byte
  // being the terminator.
  if (n >= static_cast<int>(sizeof buf)) n = static_cast<int>(sizeof buf) - 1;
  if (out->text.size() != static_cast<size_t>(n) || out->text.compare(0, n, buf, n) != 0) out->text.assign(buf, n);
}

}  // namespace dj
