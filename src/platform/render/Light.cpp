// Light: fields and the list of enabled lights.
#include "platform/render/Light.h"

#include "platform/core/Reflect.h"
#include "platform/render/Flare.h"
#include "platform/core/ReflectMath.h"

namespace dj {

// Keeps one shared list of enabled lights, as plain pointers it does not own, and lends it out
// through all(). Each light remembers its slot, so OnDisable can move the last light into the gap
// without a search. Order therefore changes, and loops over all() must not enable or disable
// lights.
DJ_REGISTER(Light) {
  t.Field("type", &Light::type);
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("range", &Light::range);
  t.Field("spotAngle", &Light::spotAngle);
  t.Field("renderMode", &Light::renderMode);
  t.Field("shadows", &Light::shadows);
  t.Field("flare", &Light::flare);
  t.Field("halo", &Light::halo);
}

namespace {
std::vector<Light*>& List() {
  static std::vector<Light*> list;
  return list;
}
}  // namespace

const std::vector<Light*>& Light::all() { return List(); }

Light::~Light() { Light::OnDisable(); }

void Light::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(List().size());
  List().push_back(this);
}

void Light::OnDisable() {
  if (listIndex_ < 0) return;
  auto& l = List();
  Light* last = l.back();
  l[listIndex_] = last;
  // Must precede clearing listIndex_, because last may be this light.
  last->listIndex_ = listIndex_;
  l.pop_back();
  listIndex_ = -1;
}

}  // namespace dj
