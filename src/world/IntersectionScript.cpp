// IntersectionScript: the phase cycle and the red/green light colours.
#include "world/IntersectionScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/math/Color.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "world/StopScript.h"

namespace dj {

DJ_REGISTER(IntersectionScript) {
  t.Field("stops", &IntersectionScript::stops);
  t.Field("wait", &IntersectionScript::wait);
  t.Field("maxGreen", &IntersectionScript::maxGreen);
  t.Field("clearance", &IntersectionScript::clearance);
}

void IntersectionScript::Start() {
  scripts_.clear();
  lights_.clear();
  for (size_t i = 0; i < stops.size(); ++i) {
    SceneObject* o = stops[i].get();
    StopScript* s = o ? o->GetComponent<StopScript>() : nullptr;
    if (!s) {
      Log::Warning("World", gameObject()->name() + ": IntersectionScript.stops[" + std::to_string(i) +
                                "] has no StopScript; left out of the cycle");
      continue;
    }
    s->stop = true;
    scripts_.emplace_back(s);
    lights_.emplace_back(o);
    Light(scripts_.size() - 1, false);
  }
  if (scripts_.empty())
    Log::Warning("World", gameObject()->name() + ": IntersectionScript has no stop zones; no lights cycle");
}

void IntersectionScript::Light(size_t zone, bool green) {
  SceneObject* o = lights_[zone].get();
  MeshRenderer* r = o ? o->GetComponentInChildren<MeshRenderer>() : nullptr;
  if (!r) return;
  if (Material* m = r->material()) m->SetColor(green ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
}

void IntersectionScript::Update() {
  if (!next_ || cycling_ || scripts_.empty()) return;
  StartSequence(Cycle());
}

void IntersectionScript::OnDisable() {
  cycling_ = false;  // the sequence ended with the component
  next_ = true;
}

// Phase after phase in one sequence (started once, so the cycle allocates nothing as it
// runs): the next phase begins in the frame after the last one ended, or after the
// all-red clearance. A car held in a zone that turns red stops short of the stop line
// (the zone is the 10 m before it); the clearance is for the ones already across.
Sequence IntersectionScript::Cycle() {
  cycling_ = true;
  for (;;) {
    index_ = (index_ + 1) % static_cast<int>(scripts_.size());
    next_ = false;
    auto zone = static_cast<size_t>(index_);
    Light(zone, true);
    if (StopScript* s = scripts_[zone].get()) s->stop = false;
    const double greenAt = Time::timeAsDouble();
    co_await WaitForSeconds(wait);
    while (scripts_[zone] && scripts_[zone]->priority > 0 && (maxGreen <= wait || Time::timeAsDouble() - greenAt < maxGreen))
      co_await WaitForSeconds(0.1);
    Light(zone, false);
    if (StopScript* s = scripts_[zone].get()) s->Close();
    if (clearance > 0) co_await WaitForSeconds(clearance);
    next_ = true;
    co_await NextFrame();
  }
}

}  // namespace dj
