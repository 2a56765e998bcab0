// ZVK_Skidmarks: the skid marks of one ground surface as one world-space mesh, built from
// a fixed ring of `maxMarks` sections. Each section continues a strip (or starts one);
// the mesh is rebuilt after all frame updates in frames in which a mark was added or the
// ring was cleaned. The oldest sections are overwritten when the ring wraps.
#pragma once

#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Vector.h"
#include "vehicle/controller/ZVK_Core.h"

namespace dj {

class Mesh;
class MeshFilter;

class ZVK_Skidmarks : public ZVK_Core {
  DJ_TYPE(ZVK_Skidmarks, ZVK_Core)
 public:
  /// One point of a strip with its left and right edge.
  struct MarkSection {
    DJ_RECORD(MarkSection)
    Vector3 pos, normal;
    Vector4 tangent;
    Vector3 posl, posr;
    float intensity = 0;  ///< 0..1
    int lastIndex = -1;   ///< section this one continues; -1 starts a strip
  };

  Ref<MeshFilter> meshFilter;  ///< on this object (looked up or added at creation)
  Ref<Mesh> mesh;              // state: the filter's own mesh
  int maxMarks = 1024;         ///< ring size (sections)
  float groundOffset = 0.02f;  ///< m above the ground along its normal
  float minDistance = 0.1f;    ///< squared m between sections of a strip
  int numMarks = 0;            // state: sections ever added since the last clean
  std::vector<MarkSection> skidmarks;  // state: the ring
  bool updated = false;        // state

  /// Adds a section at `position` (world) continuing `lastIndex` (-1: a new strip) and
  /// returns its index; `lastIndex` when it is closer than minDistance to that section;
  /// -1 for a negative intensity or a zero position or normal. Intensity above 1 is 1.
  int AddSkidMark(Vector3 position, Vector3 normal, float intensity, float width, int lastIndex);
  /// Forgets every section (the mesh empties at the next rebuild).
  void Clean();
  /// Quads in the mesh as last built.
  int quadCount() const { return quads_; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void EnsureRing();
  void Rebuild();
  int quads_ = 0;
};

}  // namespace dj
