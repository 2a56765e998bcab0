// DJVehicleShape: field registration and the per-vehicle lookup.
#include "vehicle/models/DJVehicleShape.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/ReflectMath.h"

namespace dj {

// Binds each measurement of a vehicle shape to a name for the reflection layer, and finds the
// shape for a vehicle id. A lookup ends in either the loaded asset or one shared plain shape, so
// callers get a reference and have no null to handle. The name strings are separate from the
// members: renaming a member alone leaves its registered name as it was.
DJ_REGISTER(DJVehicleShape) {
  t.Field("kind", &DJVehicleShape::kind);
  t.Field("length", &DJVehicleShape::length);
  t.Field("width", &DJVehicleShape::width);
  t.Field("bottomY", &DJVehicleShape::bottomY);
  t.Field("frontAxleZ", &DJVehicleShape::frontAxleZ);
  t.Field("rearAxleZ", &DJVehicleShape::rearAxleZ);
  t.Field("wheelX", &DJVehicleShape::wheelX);
  t.Field("wheelRadius", &DJVehicleShape::wheelRadius);
  t.Field("wheelWidth", &DJVehicleShape::wheelWidth);
  t.Field("archRadius", &DJVehicleShape::archRadius);
  t.Field("top", &DJVehicleShape::top);
  t.Field("cabin", &DJVehicleShape::cabin);
  t.Field("roofSpan", &DJVehicleShape::roofSpan);
  t.Field("pillars", &DJVehicleShape::pillars);
  t.Field("headLightY", &DJVehicleShape::headLightY);
  t.Field("tailLightY", &DJVehicleShape::tailLightY);
  // Parallel lists: entry i of the centres, sizes and materials describes one block, so edit them
  // together.
  t.Field("blockCenters", &DJVehicleShape::blockCenters);
  t.Field("blockSizes", &DJVehicleShape::blockSizes);
  t.Field("blockMaterials", &DJVehicleShape::blockMaterials);
  t.Field("speakers", &DJVehicleShape::speakers);
  t.Field("speakerFacing", &DJVehicleShape::speakerFacing);
  t.Field("rimColor", &DJVehicleShape::rimColor);
}

const DJVehicleShape& DJVehicleShape::Of(const std::string& id) {
  if (const auto* shape = Resources::Load<DJVehicleShape>("Vehicles/" + id)) return *shape;
  // Built on the first failed lookup only; later failures, whatever the id, share this object.
  static DJVehicleShape* fallback = [] {
    auto* s = new DJVehicleShape();  // lives for the run, like the loaded ones
    // The default top line is empty, so two keys supply a flat one: z ±2 matches the ends of the
    // default 4 m length, and 0.9 less the 0.3 bottom leaves 0.6 m of height.
    s->top = {{-2.0f, 0.9f}, {2.0f, 0.9f}};
    return s;
  }();
  // Outside the static initialiser, so it logs on every failed lookup.
  Log::Error("Vehicle", "No vehicle shape at resources/Vehicles/" + id + ".json; building a plain body");
  return *fallback;
}

}  // namespace dj
