// ZVK_DashboardColors: one slider-picked tint over the dashboard images.
#include "vehicle/dashboard/ZVK_DashboardColors.h"

#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace dj {

// Start copies `hudColor` into the sliders, and from then on Update reads it back from them and
// writes it over the images each frame; unless all three sliders are set, `hudColor` itself stays
// the source.
DJ_REGISTER(ZVK_DashboardColors) {
  using D = ZVK_DashboardColors;
  t.Field("huds", &D::huds);
  t.Field("hudColor", &D::hudColor);
  t.Field("hudColor_R", &D::hudColor_R);
  t.Field("hudColor_G", &D::hudColor_G);
  t.Field("hudColor_B", &D::hudColor_B);
}

void ZVK_DashboardColors::Start() {
  if (huds.empty()) {
    // With no images to tint, disabling the component stops the per-frame work.
    SetEnabled(false);
    return;
  }
  if (hudColor_R && hudColor_G && hudColor_B) {
    hudColor_R->SetValueWithoutNotify(hudColor.r);
    hudColor_G->SetValueWithoutNotify(hudColor.g);
    hudColor_B->SetValueWithoutNotify(hudColor.b);
  }
}

void ZVK_DashboardColors::Update() {
  if (hudColor_R && hudColor_G && hudColor_B) hudColor = {hudColor_R->value, hudColor_G->value, hudColor_B->value, 1};
  for (const Ref<Image>& r : huds)
    if (Image* image = r.get()) image->color = {hudColor.r, hudColor.g, hudColor.b, image->color.a};
}

}  // namespace dj
