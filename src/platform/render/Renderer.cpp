// Renderer: material slots, instance materials and the list of enabled renderers.
#include "platform/render/Renderer.h"

#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"

namespace dj {

DJ_REGISTER(Renderer) {
  t.Field("sharedMaterials", &Renderer::sharedMaterials);
  t.Field("castShadows", &Renderer::castShadows);
  t.Field("receiveShadows", &Renderer::receiveShadows);
}

namespace {
std::vector<Renderer*>& List() {
  static std::vector<Renderer*> list;
  return list;
}
}  // namespace

Renderer::Renderer() = default;
Renderer::~Renderer() {
  if (listIndex_ >= 0) OnDisable();
}

const std::vector<Renderer*>& Renderer::all() { return List(); }

void Renderer::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(List().size());
  List().push_back(this);
}

void Renderer::OnDisable() {
  if (listIndex_ < 0) return;
  auto& l = List();
  Renderer* last = l.back();
  l[listIndex_] = last;
  last->listIndex_ = listIndex_;
  l.pop_back();
  listIndex_ = -1;
}

Material* Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
}

void Renderer::SetSharedMaterial(Material* m) {
  if (sharedMaterials.empty()) sharedMaterials.emplace_back(m);
  else sharedMaterials[0] = m;
}

void Renderer::SetSharedMaterials(std::vector<Material*> m) {
  sharedMaterials.clear();
  for (Material* x : m) sharedMaterials.emplace_back(x);
}

Material* Renderer::material() {
  if (sharedMaterials.empty()) return nullptr;
  Material* cur = sharedMaterials[0].get();
  if (!cur) return nullptr;
  for (auto& own : instances_)
    if (own.get() == cur) return cur;
  auto copy = std::make_unique<Material>(*cur);
  copy->SetName(cur->name() + " (Instance)");
  Material* raw = copy.get();
  instances_.push_back(std::move(copy));
  sharedMaterials[0] = raw;
  return raw;
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> out;
  for (size_t i = 0; i < sharedMaterials.size(); ++i) {
    Material* cur = sharedMaterials[i].get();
    if (!cur) {
      out.push_back(nullptr);
      continue;
    }
    bool owned = false;
    for (auto& own : instances_) owned = owned || own.get() == cur;
    if (!owned) {
      auto copy = std::make_unique<Material>(*cur);
      copy->SetName(cur->name() + " (Instance)");
      cur = copy.get();
      instances_.push_back(std::move(copy));
      sharedMaterials[i] = cur;
    }
    out.push_back(cur);
  }
  return out;
}

Bounds Renderer::LocalToWorldBounds(const Bounds& b, const Matrix4x4& w) {
  // Centre by the matrix, extents by its absolute 3x3.
  Bounds out;
  out.center = w.MultiplyPoint3x4(b.center);
  for (int r = 0; r < 3; ++r)
    out.extents[r] = std::fabs(w(r, 0)) * b.extents.x + std::fabs(w(r, 1)) * b.extents.y + std::fabs(w(r, 2)) * b.extents.z;
  return out;
}

Bounds Renderer::bounds() const { return Bounds(transform().position()); }

}  // namespace dj
