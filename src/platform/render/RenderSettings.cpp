// RenderSettings: defaults of the scene-wide look.
#include "platform/render/RenderSettings.h"

namespace dj {

Color RenderSettings::ambientLight{0.25f, 0.27f, 0.32f, 1};
Color RenderSettings::skyTop{0.22f, 0.42f, 0.78f, 1};
Color RenderSettings::skyHorizon{0.70f, 0.80f, 0.92f, 1};
Color RenderSettings::skyBottom{0.35f, 0.33f, 0.30f, 1};
bool RenderSettings::fog = false;
RenderSettings::FogMode RenderSettings::fogMode = RenderSettings::FogMode::ExponentialSquared;
Color RenderSettings::fogColor{0.70f, 0.78f, 0.88f, 1};
float RenderSettings::fogDensity = 0.01f;
float RenderSettings::fogStartDistance = 0;
float RenderSettings::fogEndDistance = 300;

void RenderSettings::Reset() {
  ambientLight = {0.25f, 0.27f, 0.32f, 1};
  skyTop = {0.22f, 0.42f, 0.78f, 1};
  skyHorizon = {0.70f, 0.80f, 0.92f, 1};
  skyBottom = {0.35f, 0.33f, 0.30f, 1};
  fog = false;
  fogMode = FogMode::ExponentialSquared;
  fogColor = {0.70f, 0.78f, 0.88f, 1};
  fogDensity = 0.01f;
  fogStartDistance = 0;
  fogEndDistance = 300;
}

}  // namespace dj
