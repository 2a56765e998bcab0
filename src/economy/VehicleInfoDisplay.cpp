// VehicleInfoDisplay: name and template figures of the shown vehicle.
#include "economy/VehicleInfoDisplay.h"

#include <cmath>

#include "economy/ShopManager.h"
#include "economy/VehicleShopCarousel.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "vehicle/controller/ZVK_CarControllerV4.h"

namespace dj {

DJ_REGISTER(VehicleInfoDisplay) {
  t.Field("shop", &VehicleInfoDisplay::shop);
  t.Field("carousel", &VehicleInfoDisplay::carousel);
  t.Field("names", &VehicleInfoDisplay::names);
  t.Field("nameText", &VehicleInfoDisplay::nameText);
  t.Field("statsText", &VehicleInfoDisplay::statsText);
}

std::string VehicleInfoDisplay::StatsLine(const SceneObject& vehicle) {
  auto* controller = vehicle.GetComponent<ZVK_CarControllerV4>();
  if (!controller) return {};
  std::string line = std::to_string(static_cast<int>(std::lround(controller->maxEngineTorque))) + " N·m";
  if (auto* body = vehicle.GetComponent<Rigidbody>())
    line += "  ·  " + std::to_string(static_cast<int>(std::lround(body->mass))) + " kg";
  if (!controller->gears.empty()) line += "  ·  " + std::to_string(controller->gears.size()) + " gears";
  return line;
}

void VehicleInfoDisplay::Update() {
  int index = -1;
  const SceneObject* prefab = nullptr;
  if (ShopManager* s = shop.get()) {
    index = s->currentIndex;
    if (index >= 0 && index < static_cast<int>(s->vehicles.size())) prefab = s->vehicles[static_cast<size_t>(index)].prefab.get();
  } else if (VehicleShopCarousel* c = carousel.get()) {
    if (c->switching()) return;
    index = c->currentIndex;
    if (index >= 0 && index < static_cast<int>(c->vehicles.size())) prefab = c->vehicles[static_cast<size_t>(index)].prefab.get();
  }
  if (index == shown_ || index < 0) return;
  shown_ = index;
  if (nameText && index < static_cast<int>(names.size())) nameText->text = names[static_cast<size_t>(index)];
  if (statsText) statsText->text = prefab ? StatsLine(*prefab) : std::string();
}

}  // namespace dj
