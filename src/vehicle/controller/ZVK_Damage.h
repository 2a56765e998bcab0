// ZVK_Damage: the vehicle's damage record, held by the controller and driven by it (the
// repair and damage updates each frame, the collision hand-over, the clean-up at
// destruction). The record holds the switches, radii and flags and the undamaged and
// target vertex and wheel data; the deformation itself (dents, wheel pushes, parts,
// lamps, the animated damage and repair) lives in the damage module (src/damage/),
// which installs its operations in `Ops` at start-up. Without it the record only counts
// the collisions it is handed and answers a repair request at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/core/Handle.h"
#include "platform/core/Layers.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Quaternion.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Component;
class MeshFilter;
class ZVK_CarControllerV4;
class ZVK_WheelCollider;
struct Collision;
struct ZVK_DamageOctrees;  // the damage module's per-mesh octrees

struct ZVK_Damage {
  DJ_RECORD(ZVK_Damage)
  enum class DeformationMode { Accurate, Fast };

  /// Vertex positions of one mesh, in that mesh's local space.
  struct OriginalMeshVerts {
    std::vector<Vector3> meshVerts;
  };
  /// A wheel object's pose relative to its parent.
  struct OriginalWheelPos {
    Vector3 wheelPosition;
    Quaternion wheelRotation;
  };

  /// What the damage module does with the record (null members: not provided).
  struct Operations {
    void (*initialize)(ZVK_Damage&, ZVK_CarControllerV4&) = nullptr;
    void (*onCollision)(ZVK_Damage&, const Collision&) = nullptr;
    void (*updateRepair)(ZVK_Damage&) = nullptr;
    void (*updateDamage)(ZVK_Damage&) = nullptr;
    void (*cleanup)(ZVK_Damage&) = nullptr;
  };
  static inline const Operations* Ops = nullptr;

  Ref<ZVK_CarControllerV4> carController;  ///< owning vehicle
  bool automaticInstallation = true;       ///< collect meshes, lamps, parts and wheels at initialisation
  bool initialized = false;
  bool meshDeformation = true;
  DeformationMode deformationMode = DeformationMode::Fast;
  /// Layers whose objects damage the vehicle (and make crash sounds and sparks).
  LayerMask damageFilter = LayerMask::All();
  float damageRadius = 0.75f;       ///< m around the contact within which vertices move
  float damageMultiplier = 1;
  float maximumDamage = 0.5f;       ///< m; largest vertex (and wheel) offset, 0 or less: unlimited
  float minimumCollisionImpulse = 0.5f;
  float minimumVertDistanceForDamagedMesh = 0.002f;  ///< m; repair is done within this
  std::vector<OriginalMeshVerts> originalMeshData;   ///< undamaged vertices, one per mesh filter
  std::vector<OriginalMeshVerts> damagedMeshData;    ///< target (dented) vertices
  std::vector<OriginalWheelPos> originalWheelData;
  std::vector<OriginalWheelPos> damagedWheelData;
  bool repairNow = false;   ///< a repair is requested and under way
  bool repaired = true;     ///< everything is back at the undamaged data
  bool deformingNow = false;
  bool deformed = true;
  float deformationTime = 0;
  bool recalculateNormals = true;
  bool recalculateBounds = true;
  bool wheelDamage = true;
  float wheelDamageRadius = 1;
  float wheelDamageMultiplier = 1;
  bool wheelDetachment = true;
  bool lightDamage = true;
  float lightDamageRadius = 0.5f;
  float lightDamageMultiplier = 1;
  bool partDamage = true;
  float partDamageRadius = 1;
  float partDamageMultiplier = 1;
  std::vector<Ref<MeshFilter>> meshFilters;
  std::vector<Ref<Component>> detachableParts;  ///< ZVK_DetachablePart components
  std::vector<Ref<Component>> lights;           ///< ZVK_Light components (found by type name)
  std::vector<Ref<ZVK_WheelCollider>> wheels;
  Vector3 contactPoint;               ///< world, average of the last collision's points
  std::vector<Vector3> contactPoints;  ///< world points of the last collision
  std::shared_ptr<ZVK_DamageOctrees> octrees;
  int collisions = 0;                  // state: collisions handed over so far
  Vector3 lastImpulse;                 // state: impulse of the last one (N·s)
  float maxVertexDamage = 0;           // state: largest distance of a shown vertex from undamaged (m)

  /// Binds the record to its vehicle and collects what it damages.
  void Initialize(ZVK_CarControllerV4& owner);
  /// A collision of the vehicle that passed the filter (the controller checks it).
  void OnCollision(const Collision& collision);
  /// Animates a requested repair.
  void UpdateRepair();
  /// Animates dents towards their targets.
  void UpdateDamage();
  /// Drops all damage data when the vehicle is destroyed.
  void Cleanup();
};

DJ_ENUM(ZVK_Damage::DeformationMode, "Accurate", "Fast");

}  // namespace dj
