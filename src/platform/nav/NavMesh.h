// NavMesh: a navigation mesh (walkable polygons in tiles) built from triangles, with the
// queries agents and game code need: the nearest point on the mesh and a path of corners.
// NavGeometry gathers the input triangles (from a scene's static colliders, or by hand).
// Recast and Detour stay behind this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math/Bounds.h"
#include "platform/core/math/Vector.h"

namespace dj {

class Scene;

/// How a mesh is built: voxel size and the agent it is built for (metres, degrees). Tiles
/// are built in parallel.
struct NavBuildSettings {
  float cellSize = 0.5f;      ///< horizontal voxel size
  float cellHeight = 0.2f;    ///< vertical voxel size
  float agentRadius = 1.0f;   ///< walls are kept this far away
  float agentHeight = 1.5f;   ///< clearance needed under anything
  float agentMaxClimb = 0.6f; ///< steps up to this height are walkable
  float agentMaxSlope = 40;   ///< steeper triangles are not walkable
  int tileSize = 256;         ///< cells per tile side
  float maxEdgeLength = 48;   ///< longest polygon edge along walls (m); long edges, few polygons

  uint64_t Hash() const;
};

/// Input triangles in world space.
struct NavGeometry {
  std::vector<float> vertices;  ///< x, y, z per vertex
  std::vector<int> triangles;   ///< three vertex indices per triangle

  int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  bool empty() const { return triangles.empty(); }
  void AddVertex(Vector3 v);
  void AddTriangle(int a, int b, int c);
  /// A box given by its eight corners in world space (order of Bounds corners: x, then y,
  /// then z bits), as twelve triangles.
  void AddBox(const Vector3 corners[8]);
  Bounds bounds() const;
  /// FNV-1a over the vertices and triangles: equal geometry gives equal hashes.
  uint64_t Hash() const;

  /// The non-trigger colliders of `scene` that no rigid body carries (boxes, meshes,
  /// terrains; spheres and capsules as their bounding boxes), enabled and active.
  static NavGeometry FromStaticColliders(const Scene& scene);
};

/// The result of a path query.
struct NavPath {
  enum class Status { Invalid, Complete, Partial };
  Status status = Status::Invalid;
  std::vector<Vector3> corners;  ///< start first, end last
};

class NavMesh {
 public:
  NavMesh();
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// Builds a mesh of the geometry. Null when nothing of it is walkable, or when the
  /// geometry is not finite or spans more than kMaxExtent (then `why` says so).
  static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                        std::string* why = nullptr);
  static constexpr float kMaxExtent = 16000;  ///< m, per horizontal axis

  /// Writes the mesh with `key` (any number the reader must present again) to `path`.
  bool Save(const std::string& path, uint64_t key) const;
  /// Reads a mesh written by Save. Null with `error` set when the file is missing ("" then),
  /// truncated, of another key or otherwise unreadable.
  static std::unique_ptr<NavMesh> Load(const std::string& path, uint64_t key, std::string& error);

  int tileCount() const;
  int polygonCount() const;
  const NavBuildSettings& settings() const { return settings_; }

  /// The nearest point on the mesh within `halfExtents` of `position` (a box search).
  bool FindNearest(Vector3 position, Vector3 halfExtents, Vector3& nearest) const;
  /// The nearest point within `maxDistance` (straight-line distance).
  bool SamplePosition(Vector3 position, float maxDistance, Vector3& nearest) const;
  /// A path from `from` to `to`, both snapped to the mesh within `searchExtents`. A target
  /// off the reachable mesh gives a partial path to the nearest reachable point. Reuses the
  /// mesh's query buffers and `out.corners` (no allocation once its capacity suffices).
  bool FindPath(Vector3 from, Vector3 to, NavPath& out, Vector3 searchExtents = {2, 4, 2}) const;

  /// The query object behind the mesh, for agents of this module.
  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  NavBuildSettings settings_;
};

/// 64-bit FNV-1a over bytes.
uint64_t NavHashBytes(const void* data, size_t size, uint64_t seed = 14695981039346656037ull);

}  // namespace dj
