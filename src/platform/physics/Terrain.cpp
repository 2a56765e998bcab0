// Terrain: the list of enabled terrains and height sampling.
#include "platform/physics/Terrain.h"

#include <algorithm>

#include "platform/core/Reflect.h"

namespace dj {

// Tracks enabled terrains in one shared list and converts world points to terrain-local ones for
// height lookups. OnEnable adds a terrain at most once; OnDisable and the destructor both remove
// it.
DJ_REGISTER(Terrain) { t.Field("terrainData", &Terrain::terrainData); }

namespace {
std::vector<Terrain*>& List() {
  static std::vector<Terrain*> list;
  return list;
}
}  // namespace

const std::vector<Terrain*>& Terrain::activeTerrains() { return List(); }

void Terrain::OnEnable() {
  auto& l = List();
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Terrain::OnDisable() { std::erase(List(), this); }

// Repeats the removal so that destruction without OnDisable leaves no dangling pointer; erasing an
// absent entry does nothing.
Terrain::~Terrain() { std::erase(List(), this); }

Vector3 Terrain::GetPosition() const { return const_cast<Terrain*>(this)->transform().position(); }

float Terrain::SampleHeight(Vector3 worldPosition) const {
  const Vector3 p = GetPosition();
  const TerrainData* d = terrainData.get();
  if (!d) return p.y;
  return p.y + d->SampleHeight(worldPosition.x - p.x, worldPosition.z - p.z);
}

}  // namespace dj
