// RenderSettings: defaults, the day and night light sets and the scene component.
#include "platform/render/RenderSettings.h"

#include "platform/core/Reflect.h"
#include "platform/core/ReflectMath.h"

namespace dj {

// Only the component's own scene values are registered; OnEnable copies them into the static
// settings.
DJ_REGISTER(RenderSettings) {
  t.Field("look", &RenderSettings::sceneLook);
  t.Field("clouds", &RenderSettings::sceneClouds);
  t.Field("fogDensity", &RenderSettings::sceneFogDensity);
  t.Field("fog", &RenderSettings::sceneFog);
}

namespace {
// Takes 0xRRGGBB and gives an opaque colour: 0x3E8EE8 becomes 62/255, 142/255, 232/255, about
// (0.24, 0.56, 0.91).
Color Hex(uint32_t rgb) {
  return Color(((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1);
}
RenderSettings* gOwner = nullptr;  // the component whose look is applied
}  // namespace

Color RenderSettings::ambientLight;
Color RenderSettings::skyTop;
Color RenderSettings::skyHorizon;
Color RenderSettings::skyBottom;
Color RenderSettings::horizonGlow;
float RenderSettings::clouds = 0;
float RenderSettings::stars = 0;
float RenderSettings::sunSize = 0;
bool RenderSettings::fog = false;
RenderSettings::FogMode RenderSettings::fogMode = RenderSettings::FogMode::ExponentialSquared;
Color RenderSettings::fogColor;
float RenderSettings::fogDensity = 0;
float RenderSettings::fogStartDistance = 0;
float RenderSettings::fogEndDistance = 300;
float RenderSettings::exposure = 1;
bool RenderSettings::overrideSun = false;
Color RenderSettings::sunColor;
float RenderSettings::sunIntensity = 1;
RenderSettings::Look RenderSettings::look = RenderSettings::Look::Custom;

namespace {
// Runs before main: the statics above start as Reset() leaves them.
struct InitDefaults {
  // Must stay below the statics: a file's dynamic initialisers run top to bottom, and one placed
  // later could overwrite what Reset() set.
  InitDefaults() { RenderSettings::Reset(); }
} gInitDefaults;
}  // namespace

void RenderSettings::Reset() {
  // Comes first because it turns on fog and the sun override and sets look to Day, all of which
  // the next lines undo. What remains is the day palette.
  ApplyLook(Look::Day);
  fog = false;
  overrideSun = false;
  look = Look::Custom;
}

void RenderSettings::ApplyLook(Look l) {
  switch (l) {
    // Returns before look is assigned, so the previous look and its values stay.
    case Look::Custom: return;
    case Look::Day:
      skyTop = Hex(0x3E8EE8);
      skyHorizon = Hex(0xBFE3FF);
      skyBottom = Hex(0x8A8F7A);
      horizonGlow = Color(1.0f, 0.93f, 0.82f, 0.35f);  // warm haze
      clouds = 0.6f;
      stars = 0;
      sunSize = 1.6f;
      ambientLight = Hex(0x7C9AC4) * 0.45f;
      fog = true;
      fogMode = FogMode::ExponentialSquared;
      fogColor = Hex(0xBFE3FF);
      fogDensity = 0.0035f;
      exposure = 1;
      overrideSun = true;
      sunColor = Hex(0xFFF4E0);
      sunIntensity = 1.15f;
      break;
    case Look::Night:
      skyTop = Hex(0x0A0F2C);
      skyHorizon = Hex(0x2A2350);
      skyBottom = Hex(0x15122A);
      horizonGlow = Color(1.0f, 0.25f, 0.64f, 0.3f);  // hot pink neon band
      clouds = 0.25f;
      stars = 1;
      sunSize = 1.3f;  // the moon
      ambientLight = Hex(0x2A2F5A) * 0.35f;
      fog = true;
      fogMode = FogMode::ExponentialSquared;
      fogColor = Hex(0x1E1B3D);
      fogDensity = 0.006f;
      exposure = 1.15f;
      overrideSun = true;
      sunColor = Hex(0x8FA8FF);
      sunIntensity = 0.35f;
      break;
  }
  // Puts alpha back to 1, whatever scaling ambientLight did to it.
  ambientLight.a = fogColor.a = sunColor.a = 1;
  look = l;
}

void RenderSettings::OnEnable() {
  // applied_ stays false here, so disabling such a component resets nothing.
  if (sceneLook == Look::Custom) return;
  ApplyLook(sceneLook);
  // Negative keeps the look's value, while 0 is a real setting: at Night, -1 leaves clouds at 0.25
  // and 0 clears the sky.
  if (sceneClouds >= 0) clouds = sceneClouds;
  if (sceneFogDensity >= 0) fogDensity = sceneFogDensity;
  // Has no "keep" value, so the component always decides over the look.
  fog = sceneFog;
  applied_ = true;
  // The component enabled last owns the look.
  gOwner = this;
}

void RenderSettings::OnDisable() {
  if (!applied_) return;
  applied_ = false;
  // If another component has taken over since, its look must survive this one going away. When the
  // owner goes, the defaults return, not an earlier component's look.
  if (gOwner == this) {
    gOwner = nullptr;
    Reset();
  }
}

// Covers destruction while still enabled; after a normal disable applied_ is false and this does
// nothing.
RenderSettings::~RenderSettings() { RenderSettings::OnDisable(); }

}  // namespace dj
