// NavMesh::Impl: the Detour mesh and query behind a NavMesh, with fixed query buffers.
// Private to this folder (it names Detour types).
#pragma once

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "platform/nav/NavMesh.h"

namespace dj {

struct NavMesh::Impl {
  static constexpr int kQueryNodes = 4096;
  static constexpr int kMaxPolys = 512;
  static constexpr int kMaxCorners = 64;

  dtNavMeshParams params{};
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // Scratch of the one-shot queries (single thread).
  mutable dtPolyRef polys[kMaxPolys];
  mutable Vector3 corners[kMaxCorners];
  mutable float straight[kMaxCorners * 3];

  ~Impl();
  bool Init(const dtNavMeshParams& p);
  bool InitQuery();
  bool Nearest(Vector3 p, Vector3 halfExtents, dtPolyRef& ref, Vector3& out) const;
  /// Polygons from start to end into `polys`; their count (0: no path). `reachedEnd` is
  /// `end`, or the nearest point of the last polygon for a partial path.
  int Corridor(dtPolyRef startRef, Vector3 start, dtPolyRef endRef, Vector3 end, dtPolyRef* polys, int maxPolys,
               Vector3& reachedEnd, bool& partial) const;
  /// Corners of the straightened path through `polys`; their count.
  int Straight(Vector3 start, Vector3 end, const dtPolyRef* polys, int n, Vector3* corners, int maxCorners) const;
};

}  // namespace dj
