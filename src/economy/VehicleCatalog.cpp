// VehicleCatalog: registration of the shared vehicle list.
#include "economy/VehicleCatalog.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

namespace dj {

DJ_REGISTER_NESTED_RECORD(VehicleCatalog, Entry, "VehicleCatalog.Entry") {
  t.Field("name", &VehicleCatalog::Entry::name);
  t.Field("template", &VehicleCatalog::Entry::templatePath);
  t.Field("display", &VehicleCatalog::Entry::display);
  t.Field("price", &VehicleCatalog::Entry::price);
}

DJ_REGISTER(VehicleCatalog) { t.Field("vehicles", &VehicleCatalog::vehicles); }

VehicleCatalog* VehicleCatalog::Get() {
  auto* catalog = Resources::Load<VehicleCatalog>(kPath);
  if (!catalog) Log::Error("Economy", std::string("No vehicle list at resources/") + kPath + ".json");
  return catalog;
}

}  // namespace dj
