// DJVehicleShape: the measurements a DJ vehicle's body and wheels are built from, a settings
// asset at "Vehicles/<id>" (assets/resources/Vehicles/<id>.json, written by
// tools/vehiclegen from the vehicle's description, so the template and the model agree).
// Metres, vehicle frame: x right, y up from the ground, z forward; wheels at ±wheelX.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/math/Color.h"
#include "platform/core/math/Vector.h"

namespace dj {

class DJVehicleShape : public Asset {
  DJ_TYPE(DJVehicleShape, Asset)
 public:
  std::string kind = "hatch";   ///< hatch, pickup, coupe, suv, bus, truck (the extras it gets)
  float length = 4.0f;          ///< m, bumper to bumper, centred on z = 0
  float width = 1.8f;           ///< m, across the shell
  float bottomY = 0.3f;         ///< m, the sills' underside
  float frontAxleZ = 1.25f;     ///< m
  float rearAxleZ = -1.25f;     ///< m
  float wheelX = 0.78f;         ///< m, wheel centre from the middle
  float wheelRadius = 0.35f;    ///< m
  float wheelWidth = 0.25f;     ///< m
  float archRadius = 0.43f;     ///< m, arch opening round the wheel centre
  std::vector<Vector2> top;     ///< (z, y) keys of the shell's top line, rear to front
  std::vector<Vector4> cabin;   ///< (z, top y, half width at the belt, half width at the top) of the glass
  Vector2 roofSpan{0, 0};       ///< z from, to of the painted roof panel over the glass (empty: none)
  std::vector<float> pillars;   ///< z of the window pillars (trim) along the glass
  float headLightY = 0.72f;     ///< m, lamp lens centres
  float tailLightY = 0.85f;
  std::vector<Vector3> blockCenters;  ///< rounded boxes: the truck's box, the speaker tower, racks
  std::vector<Vector3> blockSizes;
  std::vector<int> blockMaterials;    ///< body slot of each block (0 paint, 1 trim, 6 accent)
  std::vector<Vector4> speakers;      ///< (x, y, z, radius) of the loudspeakers' faces
  std::vector<Vector3> speakerFacing; ///< the direction each speaker faces (default back, −z)
  Color rimColor{0.86f, 0.87f, 0.9f, 1};

  /// The asset of vehicle `id` ("DJHatch"), or a default shape (one error line) when its
  /// file is missing or broken.
  static const DJVehicleShape& Of(const std::string& id);
  float frontZ() const { return length * 0.5f; }
  float rearZ() const { return -length * 0.5f; }
};

}  // namespace dj
