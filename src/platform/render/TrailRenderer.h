// TrailRenderer: a camera-facing ribbon through the positions its object passed in the
// last `time` seconds (light trails, tyre smoke streaks). Points live in a fixed ring.
#pragma once

#include <array>

#include "platform/core/math/Color.h"
#include "platform/render/Renderer.h"

namespace dj {

class TrailRenderer : public Renderer {
  DJ_TYPE(TrailRenderer, Renderer)
 public:
  static constexpr int kMaxPoints = 256;

  float time = 1;               ///< s a point lives
  float startWidth = 0.5f;      ///< m at the head
  float endWidth = 0;           ///< m at the tail
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;  ///< m between recorded points
  /// Adding new points; false lets the trail shrink away.
  bool emitting = true;

  void Clear();
  int positionCount() const { return count_; }

  void OnEnable() override;
  void LateUpdate() override;
  Bounds bounds() const override;
  bool hasBounds() const override { return count_ > 0; }
  const Mesh* CameraGeometry(const Camera& camera, Matrix4x4& localToWorld, Mesh& scratch) override;
  bool usesScratchGeometry() const override { return true; }

 private:
  struct Point {
    Vector3 position;
    float time;
  };
  const Point& At(int i) const { return points_[(head_ + i) % kMaxPoints]; }  // 0 oldest
  std::array<Point, kMaxPoints> points_{};
  int head_ = 0, count_ = 0;
};

}  // namespace dj
