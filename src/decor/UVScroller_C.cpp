// UVScroller_C: texture offset from the time since start.
#include "decor/UVScroller_C.h"

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace dj {

// Sets the chosen texture's offset each frame from the clock, and does nothing without a renderer
// that has a material.
DJ_REGISTER(UVScroller_C) {
  t.Field("scrollSpeed", &UVScroller_C::scrollSpeed);
  t.Field("MainoffsetX", &UVScroller_C::MainoffsetX);
  t.Field("MainoffsetY", &UVScroller_C::MainoffsetY);
  t.Field("UseCustomTex", &UVScroller_C::UseCustomTex);
  t.Field("CustomTexName", &UVScroller_C::CustomTexName);
}

void UVScroller_C::Update() {
  Renderer* renderer = GetComponent<Renderer>();
  if (!renderer || !renderer->sharedMaterial()) return;
  // Computed from total time rather than accumulated, so frame rate has no effect, but changing
  // scrollSpeed shifts the texture at once: at 10 s, going from 1 to 2 moves s from 10 to 20.
  const float s = Time::time() * scrollSpeed;
  renderer->material()->SetTextureOffset(UseCustomTex ? std::string_view(CustomTexName) : std::string_view("_MainTex"),
                                         Vector2(MainoffsetX * s, MainoffsetY * s));
}

}  // namespace dj
