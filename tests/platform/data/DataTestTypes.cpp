// Registration of the data-layer test types.
#include "DataTestTypes.h"

#include "platform/core/Reflect.h"

namespace dj::test {

// Registers the test components, settings and records with the reflection layer, tying each member
// to the name that data uses for it. Probe also notes what it finds when Awake runs, so a test can
// tell whether its fields were filled before that call.
void Probe::Awake() {
  ++awakeCalls;
  // Stored at this moment because a target linked only after Awake would look the same to a later
  // check.
  awakeSawTarget = target.get() != nullptr;
  // A copy, so later changes to speed do not hide the value that Awake saw.
  awakeSpeed = speed;
}

DJ_REGISTER(WheelSpec) {
  t.Field("radius", &WheelSpec::radius);
  t.Field("index", &WheelSpec::index);
  t.Field("pivot", &WheelSpec::pivot);
}

DJ_REGISTER(TestSettings) {
  t.Field("gravity", &TestSettings::gravity);
  t.Field("title", &TestSettings::title);
  t.Field("prefab", &TestSettings::prefab);
  t.Field("fallback", &TestSettings::fallback);
  t.Field("curve", &TestSettings::curve);
}

DJ_REGISTER(OtherSettings) { t.Field("level", &OtherSettings::level); }

// The quoted names are separate from the C++ members: renaming a member leaves data readable,
// while changing a string breaks the link to data that uses it.
DJ_REGISTER(Probe) {
  t.Field("count", &Probe::count);
  t.Field("speed", &Probe::speed);
  t.Field("label", &Probe::label);
  t.Field("flag", &Probe::flag);
  t.Field("mode", &Probe::mode);
  t.Field("offset", &Probe::offset);
  t.Field("wheels", &Probe::wheels);
  t.Field("target", &Probe::target);
  t.Field("other", &Probe::other);
  t.Field("settings", &Probe::settings);
  // Registered through State and not Field, which keeps rpm apart from the members above; ticks in
  // Marker is treated the same way.
  t.State("rpm", &Probe::rpm);
}

DJ_REGISTER(Marker) {
  t.Field("value", &Marker::value);
  t.Field("ratio", &Marker::ratio);
  t.Field("link", &Marker::link);
  t.Field("probe", &Marker::probe);
  t.State("ticks", &Marker::ticks);
}

DJ_REGISTER(Painted) {
  t.Field("tint", &Painted::tint);
  t.Field("mask", &Painted::mask);
}

DJ_REGISTER_RECORD(Trim) {
  t.Field("initialized", &Trim::initialized);
  t.Field("neonColor", &Trim::neonColor);
  t.Field("smoke", &Trim::smoke);
}

DJ_REGISTER_RECORD(Loadout) {
  t.Field("paint", &Loadout::paint);
  t.Field("spoiler", &Loadout::spoiler);
  t.Field("siren", &Loadout::siren);
  t.Field("engineLevel", &Loadout::engineLevel);
  t.Field("plate", &Loadout::plate);
  t.Field("drive", &Loadout::drive);
  t.Field("decals", &Loadout::decals);
  t.Field("customizationData", &Loadout::customizationData);
}

}  // namespace dj::test
