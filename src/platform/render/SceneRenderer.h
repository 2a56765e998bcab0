// SceneRenderer: turns the live renderers and lights into a CameraFrame for one camera:
// frustum culling, layer masks, the nearest lights per object, sub-meshes with their
// materials, light halos, sorting, and the sun's shadow casters. Backend-neutral; the null
// backend runs it too. Steady frames allocate nothing: every list is reused.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/render/backend/RenderBackend.h"

namespace dj {

class Mesh;

/// Stable sort of `v` by `less` without allocating once `scratch` has grown to v.size():
/// insertion sort of short runs, then merges back and forth through `scratch`.
template <class T, class Less>
void StableSortReusing(std::vector<T>& v, std::vector<T>& scratch, Less less) {
  const size_t n = v.size();
  constexpr size_t kRun = 16;
  auto insertion = [&](size_t b, size_t e) {
    for (size_t i = b + 1; i < e; ++i) {
      if (!less(v[i], v[i - 1])) continue;
      T x = std::move(v[i]);
      size_t j = i;
      for (; j > b && less(x, v[j - 1]); --j) v[j] = std::move(v[j - 1]);
      v[j] = std::move(x);
    }
  };
  for (size_t b = 0; b < n; b += kRun) insertion(b, std::min(n, b + kRun));
  if (n <= kRun) return;
  if (scratch.size() < n) scratch.resize(n);
  std::vector<T>* from = &v;
  std::vector<T>* to = &scratch;
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) (*to)[k++] = less((*from)[j], (*from)[i]) ? std::move((*from)[j++]) : std::move((*from)[i++]);
      while (i < mid) (*to)[k++] = std::move((*from)[i++]);
      while (j < hi) (*to)[k++] = std::move((*from)[j++]);
    }
    std::swap(from, to);
  }
  if (from != &v)
    for (size_t i = 0; i < n; ++i) v[i] = std::move((*from)[i]);
}

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  /// Fills `frame` for `camera` (matrices read now). `buildGeometry` false skips
  /// camera-built geometry (null backend: nothing would draw it).
  void Build(Camera& camera, CameraFrame& frame, bool buildGeometry, int64_t frameIndex);

 private:
  Mesh* Scratch();
  void AddHalos(const Camera& camera, CameraFrame& frame, const void* planes);
  std::vector<std::unique_ptr<Mesh>> scratch_;
  size_t scratchUsed_ = 0;
  struct Scored {
    float score;
    int index;
  };
  std::vector<Scored> scored_;
  std::vector<DrawItem> sortScratch_;
  const class Material* DefaultParticleMaterial();
  std::unique_ptr<class Material> haloMaterial_, particleMaterial_;
};

}  // namespace dj
