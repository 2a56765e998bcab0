// NavMesh: tiled Recast build, Detour queries and the cache file format.
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/nav/NavMeshImpl.h"

namespace dj {

// Each byte is mixed in before the multiplication, so byte order matters. Passing an earlier
// result as h chains several blocks into one hash; a size of 0 returns h unchanged.
uint64_t NavHashBytes(const void* data, size_t size, uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// The float settings are hashed first and their result seeds the hash of tileSize. A setting added
// to the struct must be added here too, or changing it leaves the hash the same.
uint64_t NavBuildSettings::Hash() const {
  const float f[] = {cellSize, cellHeight, agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, maxEdgeLength};
  return NavHashBytes(&tileSize, sizeof tileSize, NavHashBytes(f, sizeof f));
}

void NavGeometry::AddVertex(Vector3 v) {
  vertices.push_back(v.x);
  vertices.push_back(v.y);
  vertices.push_back(v.z);
}

void NavGeometry::AddTriangle(int a, int b, int c) {
  triangles.push_back(a);
  triangles.push_back(b);
  triangles.push_back(c);
}

void NavGeometry::AddBox(const Vector3 c[8]) {
  const int base = vertexCount();
  for (int i = 0; i < 8; ++i) AddVertex(c[i]);
  // Corner i has x from bit 0, y from bit 1, z from bit 2. Faces wound so that Recast's
  // walkable test (normal up for counter-clockwise seen from above) holds for the top.
  static const int kFaces[6][4] = {
      {2, 6, 7, 3},  // top (+y)
      {0, 1, 5, 4},  // bottom
      {0, 4, 6, 2},  // -x
      {1, 3, 7, 5},  // +x
      {0, 2, 3, 1},  // -z
      {4, 5, 7, 6},  // +z
  };
  // Each face is split along the diagonal from its first to its third corner, which keeps the
  // winding: the top becomes 2, 6, 7 and 2, 7, 3.
  for (const auto& f : kFaces) {
    AddTriangle(base + f[0], base + f[1], base + f[2]);
    AddTriangle(base + f[0], base + f[2], base + f[3]);
  }
}

// Covers every vertex, whether or not a triangle uses it. Without vertices it returns a default
// Bounds.
Bounds NavGeometry::bounds() const {
  if (vertices.empty()) return {};
  Vector3 lo{vertices[0], vertices[1], vertices[2]}, hi = lo;
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    lo = {std::min(lo.x, vertices[i]), std::min(lo.y, vertices[i + 1]), std::min(lo.z, vertices[i + 2])};
    hi = {std::max(hi.x, vertices[i]), std::max(hi.y, vertices[i + 1]), std::max(hi.z, vertices[i + 2])};
  }
  return Bounds::FromMinMax(lo, hi);
}

// The vertex hash seeds the triangle hash. The order of insertion counts: the same triangles added
// in another order hash differently.
uint64_t NavGeometry::Hash() const {
  uint64_t h = NavHashBytes(vertices.data(), vertices.size() * sizeof(float));
  return NavHashBytes(triangles.data(), triangles.size() * sizeof(int), h);
}

// --- Impl -------------------------------------------------------------------------------

NavMesh::Impl::~Impl() {
  // The query keeps a pointer to the mesh, so it is freed first.
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

// Allocates both objects but sets up only the mesh; the query waits for InitQuery, once the tiles
// are in. Whatever was allocated before a failure is left to the destructor.
bool NavMesh::Impl::Init(const dtNavMeshParams& p) {
  params = p;
  mesh = dtAllocNavMesh();
  query = dtAllocNavMeshQuery();
  if (!mesh || !query || dtStatusFailed(mesh->init(&params))) return false;
  return true;
}

// Build and Load call this last, after checking that there are polygons, so an empty mesh never
// pays for the node pool.
bool NavMesh::Impl::InitQuery() { return dtStatusSucceed(query->init(mesh, kQueryNodes)); }

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares it.
NavMesh::~NavMesh() = default;

namespace {

// Owns the intermediate Recast objects of one tile, so each early return of BuildTile frees
// whatever exists by then.
struct TileBuild {
  rcHeightfield* hf = nullptr;
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  ~TileBuild() {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// One tile's Detour data (dtAlloc'ed, owned by the caller), or null when it has no polygons.
unsigned char* BuildTile(rcContext& ctx, const NavGeometry& g, const std::vector<int>& tris,
                         std::vector<unsigned char>& areas, const rcConfig& base, int tx, int tz,
                         const float* origin, const NavBuildSettings& s, int& dataSize) {
  rcConfig cfg = base;
  const float tileWorld = cfg.tileSize * cfg.cs;
  // The tile's box grows by the border on all four sides, so erosion and regions at its edge see
  // the neighbouring geometry. With the default settings a tile is 128 m and the border 2.5 m:
  // tile 1 covers 125.5 to 258.5 m from the origin, 133 m or 266 cells, which is cfg.width.
  cfg.bmin[0] = origin[0] + tx * tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmin[1] = base.bmin[1];
  cfg.bmin[2] = origin[2] + tz * tileWorld - cfg.borderSize * cfg.cs;
  cfg.bmax[0] = origin[0] + (tx + 1) * tileWorld + cfg.borderSize * cfg.cs;
  cfg.bmax[1] = base.bmax[1];
  cfg.bmax[2] = origin[2] + (tz + 1) * tileWorld + cfg.borderSize * cfg.cs;

  TileBuild b;
  b.hf = rcAllocHeightfield();
  if (!b.hf || !rcCreateHeightfield(&ctx, *b.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return nullptr;
  // Recast marks only the walkable triangles and leaves the others as they are. The buffer is
  // reused between tiles, so without this reset an old mark could make a steep triangle walkable.
  areas.assign(tris.size() / 3, 0);
  const int nt = static_cast<int>(tris.size() / 3);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), g.vertexCount(), tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, g.vertices.data(), g.vertexCount(), tris.data(), areas.data(), nt, *b.hf,
                            cfg.walkableClimb))
    return nullptr;
  // The order matters: this pass makes low obstacles such as kerbs walkable again, and run after
  // the ledge filter it would undo that filter's work.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.hf);
  b.chf = rcAllocCompactHeightfield();
  if (!b.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.hf, *b.chf)) return nullptr;
  // Only walkable spans are counted, so a tile whose surfaces are all too steep or were filtered
  // out ends here.
  if (b.chf->spanCount == 0) return nullptr;
  // Pulls the walkable area back from walls and edges by the agent's radius, before regions are
  // made. Queries can then treat the agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf)) return nullptr;
  // Monotone regions: no distance field, and fewer, longer polygons along streets (a
  // third quicker path queries on a town grid than watershed regions).
  if (!rcBuildRegionsMonotone(&ctx, *b.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return nullptr;
  b.cset = rcAllocContourSet();
  if (!b.cset || !rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset)) return nullptr;
  if (b.cset->nconts == 0) return nullptr;
  b.pmesh = rcAllocPolyMesh();
  if (!b.pmesh || !rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh)) return nullptr;
  if (b.pmesh->npolys == 0) return nullptr;
  b.dmesh = rcAllocPolyMeshDetail();
  if (!b.dmesh || !rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *b.dmesh))
    return nullptr;
  // Recast leaves the polygon flags at zero, and a Detour filter accepts only polygons that share
  // a flag with its include mask. Without this line queries would find nothing.
  for (int i = 0; i < b.pmesh->npolys; ++i) b.pmesh->flags[i] = b.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams p{};
  p.verts = b.pmesh->verts;
  p.vertCount = b.pmesh->nverts;
  p.polys = b.pmesh->polys;
  p.polyAreas = b.pmesh->areas;
  p.polyFlags = b.pmesh->flags;
  p.polyCount = b.pmesh->npolys;
  p.nvp = b.pmesh->nvp;
  p.detailMeshes = b.dmesh->meshes;
  p.detailVerts = b.dmesh->verts;
  p.detailVertsCount = b.dmesh->nverts;
  p.detailTris = b.dmesh->tris;
  p.detailTriCount = b.dmesh->ntris;
  // Detour wants these in world units, so they come from the settings and not from cfg, which
  // holds them in cells.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentMaxClimb;
  // Detour places a tile by these indices and the mesh origin, so they must be the ones bmin was
  // computed from. Its tileY runs along world z.
  p.tileX = tx;
  p.tileY = tz;
  p.tileLayer = 0;
  rcVcopy(p.bmin, b.pmesh->bmin);
  rcVcopy(p.bmax, b.pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  unsigned char* data = nullptr;
  // The result is a separate block holding copies of the arrays, so it outlives the TileBuild that
  // is freed on return.
  if (!dtCreateNavMeshData(&p, &data, &dataSize)) return nullptr;
  return data;
}

// The smallest r with 2^r >= v: 1 gives 0, 5 gives 3, 8 gives 3.
int Log2Ceil(unsigned v) {
  int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

}  // namespace

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& g, const NavBuildSettings& s, std::string* why) {
  if (g.empty()) return nullptr;
  const Bounds bounds = g.bounds();
  const Vector3 lo = bounds.min(), hi = bounds.max();
  // Looks at each vertex and not at the bounds, because std::min and std::max can pass over a NaN
  // and leave the box looking normal.
  const bool finite = std::all_of(g.vertices.begin(), g.vertices.end(), [](float f) { return std::isfinite(f); });
  // The cell sizes are tested as !(x > limit), which also rejects NaN.
  if (!finite || hi.x - lo.x > kMaxExtent || hi.z - lo.z > kMaxExtent || !(s.cellSize > 0.01f) ||
      !(s.cellHeight > 0.01f)) {
    if (why) *why = finite ? "the static colliders span more than 16 km" : "a static collider is not finite";
    return nullptr;
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Metres become whole cells, rounded to the strict side: height and radius up, climb down. The
  // defaults give ceil(1.5 / 0.2) = 8 cells of clearance, 3 of climb and 2 of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.tileSize = std::max(16, s.tileSize);
  // The border must exceed the erosion radius, or cells eroded at the rim of the padded box would
  // reach into the tile itself. The default radius of 2 cells gives 5.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
  cfg.detailSampleDist = 6 * cfg.cs;
  cfg.detailSampleMaxError = cfg.ch;
  // The padding gives a flat floor, where lo.y equals hi.y, a range with some height, and leaves
  // headroom above the highest surface.
  cfg.bmin[1] = lo.y - 1;
  cfg.bmax[1] = hi.y + s.agentHeight + 1;
  const float origin[3] = {lo.x, lo.y, lo.z};

  const float tileWorld = cfg.tileSize * cfg.cs;
  // Rounded up so that the last, partly filled tile exists: 300 m in 128 m tiles makes 3. The
  // minimum of 1 covers geometry with no extent on that axis.
  const int tilesX = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / tileWorld)));
  const int tilesZ = std::max(1, static_cast<int>(std::ceil((hi.z - lo.z) / tileWorld)));
  // Detour packs tile, polygon and a salt of at least 10 bits into a 32-bit reference, which
  // leaves 22 bits to share. Nine tiles take 4 bits (16 slots) and leave 18, or 262144 polygons
  // per tile; the cap of 14 keeps at least 8 bits for polygons.
  const int tileBits = std::min(Log2Ceil(static_cast<unsigned>(tilesX * tilesZ)), 14);
  const int polyBits = 22 - tileBits;

  dtNavMeshParams params{};
  params.orig[0] = origin[0];
  params.orig[1] = origin[1];
  params.orig[2] = origin[2];
  params.tileWidth = tileWorld;
  params.tileHeight = tileWorld;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;

  auto nav = std::unique_ptr<NavMesh>(new NavMesh());
  nav->settings_ = s;
  if (!nav->impl_->Init(params)) return nullptr;

  // Triangles by tile: each triangle goes to every tile its box (with the border) touches.
  const float border = cfg.borderSize * cfg.cs;
  std::vector<std::vector<int>> byTile(static_cast<size_t>(tilesX) * tilesZ);
  const float* v = g.vertices.data();
  for (int t = 0; t < g.triangleCount(); ++t) {
    const int* tri = &g.triangles[t * 3];
    float x0 = v[tri[0] * 3], x1 = x0, z0 = v[tri[0] * 3 + 2], z1 = z0;
    for (int k = 1; k < 3; ++k) {
      x0 = std::min(x0, v[tri[k] * 3]);
      x1 = std::max(x1, v[tri[k] * 3]);
      z0 = std::min(z0, v[tri[k] * 3 + 2]);
      z1 = std::max(z1, v[tri[k] * 3 + 2]);
    }
    // With the default settings a triangle from 120 to 126 m ends 2 m before tile 1, yet (126 +
    // 2.5) / 128 is just over 1, so tile 1 gets it for its border as well. The clamp catches the
    // -1 that subtracting the border gives at the mesh's edge.
    const int ax = std::clamp(static_cast<int>(std::floor((x0 - border - lo.x) / tileWorld)), 0, tilesX - 1);
    const int bx = std::clamp(static_cast<int>(std::floor((x1 + border - lo.x) / tileWorld)), 0, tilesX - 1);
    const int az = std::clamp(static_cast<int>(std::floor((z0 - border - lo.z) / tileWorld)), 0, tilesZ - 1);
    const int bz = std::clamp(static_cast<int>(std::floor((z1 + border - lo.z) / tileWorld)), 0, tilesZ - 1);
    for (int z = az; z <= bz; ++z)
      for (int x = ax; x <= bx; ++x) {
        // Only the indices are copied; they still refer to the full vertex array, which all tiles
        // share.
        auto& list = byTile[static_cast<size_t>(z) * tilesX + x];
        list.insert(list.end(), tri, tri + 3);
      }
  }

  // Tiles are independent: built on worker threads, added to the mesh in tile order.
  struct Built {
    unsigned char* data = nullptr;
    int size = 0;
  };
  const int tileTotal = tilesX * tilesZ;
  // Sized before the threads start and never resized while they run. Each tile writes only its own
  // slot, so no lock is needed.
  std::vector<Built> built(static_cast<size_t>(tileTotal));
  std::atomic<int> next{0};
  // Each worker takes the next unclaimed tile from the atomic counter, so slow tiles do not hold
  // up the others. The context and the areas buffer belong to one worker and must not be shared.
  auto work = [&] {
    rcContext ctx(false);
    std::vector<unsigned char> areas;
    for (int i = next.fetch_add(1); i < tileTotal; i = next.fetch_add(1)) {
      const auto& tris = byTile[static_cast<size_t>(i)];
      if (tris.empty()) continue;
      Built& b = built[static_cast<size_t>(i)];
      // Undoes the z * tilesX + x index of byTile: with 3 tiles in x, i = 5 is x = 2, z = 1.
      b.data = BuildTile(ctx, g, tris, areas, cfg, i % tilesX, i / tilesX, origin, s, b.size);
    }
  };
  // hardware_concurrency may return 0, hence the minimum of 1. There are never more threads than
  // tiles.
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::min(8, tileTotal));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too. The joins must finish before the results are
  // read.
  for (int t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  // A tile that was added belongs to the mesh, which frees it because of DT_TILE_FREE_DATA; a
  // refused one is still ours to free. Adding in index order on one thread makes the result
  // independent of which worker finished first.
  for (Built& b : built)
    if (b.data && dtStatusFailed(nav->impl_->mesh->addTile(b.data, b.size, DT_TILE_FREE_DATA, 0, nullptr)))
      dtFree(b.data);
  if (nav->polygonCount() == 0 || !nav->impl_->InitQuery()) return nullptr;
  return nav;
}

// The mesh allocates all its tile slots up front, so free ones are skipped by their missing
// header. The test must match the one in Save, whose header stores this count.
int NavMesh::tileCount() const {
  const dtNavMesh* m = impl_->mesh;
  int n = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header && t->dataSize > 0) ++n;
  return n;
}

int NavMesh::polygonCount() const {
  const dtNavMesh* m = impl_->mesh;
  int n = 0;
  for (int i = 0; i < m->getMaxTiles(); ++i)
    if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

// --- Cache file ---------------------------------------------------------------------------
// "DJNV", format version, key, settings, mesh params, tile count, then per tile its size, a
// checksum of its bytes and Detour's own tile data.

namespace {
constexpr char kMagic[4] = {'D', 'J', 'N', 'V'};
// Settings and mesh parameters are written as raw memory, so a change to the layout of either
// struct needs a new number here, or Load would misread older files.
constexpr uint32_t kFormat = 1;
}  // namespace

bool NavMesh::Save(const std::string& path, uint64_t key) const {
  // Written beside the target and renamed at the end, so a write that fails partway leaves an
  // existing cache at path as it was. The inner block closes the stream before the rename.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const dtNavMesh* m = impl_->mesh;
    const uint32_t tiles = static_cast<uint32_t>(tileCount());
    out.write(kMagic, 4);
    out.write(reinterpret_cast<const char*>(&kFormat), sizeof kFormat);
    out.write(reinterpret_cast<const char*>(&key), sizeof key);
    out.write(reinterpret_cast<const char*>(&settings_), sizeof settings_);
    out.write(reinterpret_cast<const char*>(&impl_->params), sizeof impl_->params);
    out.write(reinterpret_cast<const char*>(&tiles), sizeof tiles);
    for (int i = 0; i < m->getMaxTiles(); ++i) {
      const dtMeshTile* t = m->getTile(i);
      // Skips the same slots as tileCount, so the number of records matches the count written
      // above.
      if (!t || !t->header || t->dataSize <= 0) continue;
      const int32_t size = t->dataSize;
      const uint64_t sum = NavHashBytes(t->data, static_cast<size_t>(size));
      out.write(reinterpret_cast<const char*>(&size), sizeof size);
      out.write(reinterpret_cast<const char*>(&sum), sizeof sum);
      out.write(reinterpret_cast<const char*>(t->data), size);
    }
    if (!out) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

std::unique_ptr<NavMesh> NavMesh::Load(const std::string& path, uint64_t key, std::string& error) {
  // An empty error together with a null result is how a caller recognises a file that could not be
  // opened.
  error.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  in.seekg(0, std::ios::end);
  const std::streamoff fileSize = in.tellg();
  in.seekg(0);
  char magic[4] = {};
  uint32_t format = 0;
  uint64_t fileKey = 0;
  NavBuildSettings settings;
  dtNavMeshParams params{};
  uint32_t tiles = 0;
  in.read(magic, 4);
  in.read(reinterpret_cast<char*>(&format), sizeof format);
  in.read(reinterpret_cast<char*>(&fileKey), sizeof fileKey);
  in.read(reinterpret_cast<char*>(&settings), sizeof settings);
  in.read(reinterpret_cast<char*>(&params), sizeof params);
  in.read(reinterpret_cast<char*>(&tiles), sizeof tiles);
  // A failed read leaves the stream in its failed state, so this one test covers all the header
  // reads above.
  if (!in || std::memcmp(magic, kMagic, 4) != 0 || format != kFormat) {
    error = "not a navigation mesh cache file";
    return nullptr;
  }
  if (fileKey != key) {
    error = "built from other geometry or settings";
    return nullptr;
  }
  // Checked before Init, which allocates maxTiles slots. The limit is the 14 tile bits that Build
  // can use at most.
  if (params.maxTiles <= 0 || params.maxTiles > (1 << 14) || tiles > static_cast<uint32_t>(params.maxTiles)) {
    error = "bad tile count";
    return nullptr;
  }
  auto nav = std::unique_ptr<NavMesh>(new NavMesh());
  nav->settings_ = settings;
  if (!nav->impl_->Init(params)) {
    error = "bad mesh parameters";
    return nullptr;
  }
  for (uint32_t i = 0; i < tiles; ++i) {
    int32_t size = 0;
    uint64_t sum = 0;
    in.read(reinterpret_cast<char*>(&size), sizeof size);
    in.read(reinterpret_cast<char*>(&sum), sizeof sum);
    // The size comes from the file, so it is held against the bytes left after this record's
    // header before it decides an allocation.
    if (!in || size <= 0 || size > fileSize - in.tellg()) {
      error = "truncated at tile " + std::to_string(i);
      return nullptr;
    }
    // Must come from dtAlloc, because the mesh releases the tile with dtFree once it owns it.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    in.read(reinterpret_cast<char*>(data), size);
    // The order matters: the checksum is verified before Detour interprets the bytes, and addTile
    // comes last, so whenever this branch is taken the buffer is still ours to free.
    if (!in || NavHashBytes(data, static_cast<size_t>(size)) != sum ||
        dtStatusFailed(nav->impl_->mesh->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      error = "unreadable tile " + std::to_string(i);
      return nullptr;
    }
  }
  if (nav->polygonCount() == 0 || !nav->impl_->InitQuery()) {
    error = "no polygons";
    return nullptr;
  }
  return nav;
}

// --- Queries ------------------------------------------------------------------------------

bool NavMesh::FindNearest(Vector3 position, Vector3 halfExtents, Vector3& nearest) const {
  dtPolyRef ref = 0;
  return impl_->Nearest(position, halfExtents, ref, nearest);
}

// The box search reaches further at its corners than maxDistance: for 2 m, a point offset by (2,
// 0, 2) is 2.83 m away and is rejected by the second test. The output is written only on success.
bool NavMesh::SamplePosition(Vector3 position, float maxDistance, Vector3& nearest) const {
  Vector3 found;
  if (!FindNearest(position, {maxDistance, maxDistance, maxDistance}, found)) return false;
  if ((found - position).magnitude() > maxDistance) return false;
  nearest = found;
  return true;
}

// Detour reports success with a zero reference when no polygon lies in the box, so both are
// tested. On failure out stays untouched.
bool NavMesh::Impl::Nearest(Vector3 p, Vector3 ext, dtPolyRef& ref, Vector3& out) const {
  const float pos[3] = {p.x, p.y, p.z}, e[3] = {ext.x, ext.y, ext.z};
  float q[3];
  ref = 0;
  if (dtStatusFailed(query->findNearestPoly(pos, e, &filter, &ref, q)) || ref == 0) return false;
  out = {q[0], q[1], q[2]};
  return true;
}

// Fills polys with the chain of polygons from start to end and returns its length, or 0 on
// failure, in which case partial and reachedEnd are not written.
int NavMesh::Impl::Corridor(dtPolyRef startRef, Vector3 start, dtPolyRef endRef, Vector3 end, dtPolyRef* polys,
                            int maxPolys, Vector3& reachedEnd, bool& partial) const {
  const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
  int n = 0;
  dtStatus st = query->findPath(startRef, endRef, s, e, &filter, polys, &n, maxPolys);
  if (dtStatusFailed(st) || n == 0) return 0;
  partial = polys[n - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
  reachedEnd = end;
  // When the chain stops short, the end moves to the point of its last polygon closest to the
  // target, so that Straight gets an end inside the corridor.
  if (polys[n - 1] != endRef) {
    float c[3];
    if (dtStatusSucceed(query->closestPointOnPoly(polys[n - 1], e, c, nullptr))) reachedEnd = {c[0], c[1], c[2]};
  }
  return n;
}

// Detour writes packed floats into the member buffer, which is then copied to corners. That buffer
// and the query object are shared, so two threads must not query one mesh at once.
int NavMesh::Impl::Straight(Vector3 start, Vector3 end, const dtPolyRef* polys, int n, Vector3* corners,
                            int maxCorners) const {
  const float s[3] = {start.x, start.y, start.z}, e[3] = {end.x, end.y, end.z};
  int count = 0;
  if (dtStatusFailed(query->findStraightPath(s, e, polys, n, straight, nullptr, nullptr, &count,
                                             std::min(maxCorners, kMaxCorners))))
    return 0;
  for (int i = 0; i < count; ++i) corners[i] = {straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]};
  return count;
}

bool NavMesh::FindPath(Vector3 from, Vector3 to, NavPath& out, Vector3 ext) const {
  // Reset before the first early return, so a failed query never leaves the corners of an earlier
  // path behind.
  out.corners.clear();
  out.status = NavPath::Status::Invalid;
  Impl& m = *impl_;
  dtPolyRef a = 0, b = 0;
  Vector3 s, e;
  if (!m.Nearest(from, ext, a, s) || !m.Nearest(to, ext, b, e)) return false;
  bool partial = false;
  Vector3 end;
  // The search runs between the snapped points, not the ones passed in, and end may differ from e
  // when the path is partial.
  const int n = m.Corridor(a, s, b, e, m.polys, Impl::kMaxPolys, end, partial);
  if (n == 0) return false;
  const int count = m.Straight(s, end, m.polys, n, m.corners, Impl::kMaxCorners);
  if (count == 0) return false;
  out.corners.insert(out.corners.end(), m.corners, m.corners + count);
  out.status = partial ? NavPath::Status::Partial : NavPath::Status::Complete;
  return true;
}

}  // namespace dj
