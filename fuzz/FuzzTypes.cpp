// Registration of the fuzz types; the callbacks touch their references so a reference
// left dangling by the loader would show up under the sanitizers.
#include "FuzzTypes.h"

#include "platform/core/Engine.h"

namespace dj::fuzz {

// rpm serves as a sink: a reference that resolves is followed and something read from it is added,
// so a target named "Body" adds 4. Null references are skipped.
void FuzzProbe::Awake() {
  if (SceneObject* t = target.get()) rpm += static_cast<float>(t->name().size());
  if (FuzzProbe* p = probe.get()) rpm += static_cast<float>(p->count);
}

// List entries are tested one by one, since some may be null while others resolve.
void FuzzProbe::Start() {
  for (auto& o : others)
    if (FuzzProbe* p = o.get()) rpm += p->speed;
  if (FuzzSettings* s = settings.get()) rpm += s->value;
}

// The loaded curve is evaluated at the loaded speed, so unusual combinations of the two reach
// Evaluate as well.
void FuzzProbe::Update() { rpm += curve.Evaluate(speed); }

DJ_REGISTER_RECORD(Part) {
  t.Field("weight", &Part::weight);
  t.Field("slot", &Part::slot);
  t.Field("label", &Part::label);
  t.Field("anchor", &Part::anchor);
  t.Field("codes", &Part::codes);
}

// Part's record is used twice here, by the list parts and the single main; table adds a list of
// lists.
DJ_REGISTER_RECORD(Setup) {
  t.Field("initialized", &Setup::initialized);
  t.Field("paint", &Setup::paint);
  t.Field("mode", &Setup::mode);
  t.Field("parts", &Setup::parts);
  t.Field("gains", &Setup::gains);
  t.Field("table", &Setup::table);
  t.Field("curve", &Setup::curve);
  t.Field("main", &Setup::main);
  t.Field("big", &Setup::big);
  t.Field("small", &Setup::small);
  t.Field("precise", &Setup::precise);
}

// next has the asset's own type, so settings can refer to further settings; Start reads only the
// first one's value and does not follow it.
DJ_REGISTER(FuzzSettings) {
  t.Field("value", &FuzzSettings::value);
  t.Field("prefab", &FuzzSettings::prefab);
  t.Field("next", &FuzzSettings::next);
}

DJ_REGISTER(FuzzProbe) {
  t.Field("count", &FuzzProbe::count);
  t.Field("speed", &FuzzProbe::speed);
  t.Field("text", &FuzzProbe::text);
  t.Field("flag", &FuzzProbe::flag);
  t.Field("mode", &FuzzProbe::mode);
  t.Field("v2", &FuzzProbe::v2);
  t.Field("v3", &FuzzProbe::v3);
  t.Field("v4", &FuzzProbe::v4);
  t.Field("rotation", &FuzzProbe::rotation);
  t.Field("tint", &FuzzProbe::tint);
  t.Field("area", &FuzzProbe::area);
  t.Field("box", &FuzzProbe::box);
  t.Field("mask", &FuzzProbe::mask);
  t.Field("curve", &FuzzProbe::curve);
  t.Field("setup", &FuzzProbe::setup);
  t.Field("others", &FuzzProbe::others);
  t.Field("target", &FuzzProbe::target);
  t.Field("probe", &FuzzProbe::probe);
  t.Field("settings", &FuzzProbe::settings);
  // Registered as state rather than as a field, because the callbacks accumulate it.
  t.State("rpm", &FuzzProbe::rpm);
}

}  // namespace dj::fuzz
