/*
 * Registers the click probe's methods under the names that bound handlers use, and holds the probe
 * bodies kept out of the header, among them the one that needs Button's full type.
 */
#include "UITestTypes.h"

#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"

namespace dj {

void ClickProbe::Pick(Button* b) { calls.push_back("Pick:" + (b ? b->gameObject()->name() : std::string("null"))); }

DJ_REGISTER(ClickProbe) {
  t.Method("Ping", &ClickProbe::Ping);
  t.Method("Say", &ClickProbe::Say);
  t.Method("Level", &ClickProbe::Level);
  t.Method("Volume", &ClickProbe::Volume);
  t.Method("Flag", &ClickProbe::Flag);
  t.Method("Pick", &ClickProbe::Pick);
}

DJ_REGISTER(PointerProbe) {}

int PointerProbe::Count(const std::string& kind) const {
  int n = 0;
  for (const Event& e : events) n += e.kind == kind;
  return n;
}

// Leaves out hover events, so tests can compare press and drag sequences alone.
std::vector<std::string> PointerProbe::Kinds() const {
  std::vector<std::string> out;
  for (const Event& e : events)
    if (e.kind != "enter" && e.kind != "exit") out.push_back(e.kind);
  return out;
}

}  // namespace dj
