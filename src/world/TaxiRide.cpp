// TaxiRide: ride states, the status line and the route drawn on the minimap.
#include "world/TaxiRide.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "minimap/MinimapFollow.h"
#include "minimap/MinimapUIController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "world/CarAIController.h"
#include "world/TaxiScript.h"

namespace dj {

// Drives a taxi ride as a small state machine and shows it on screen. GoTo hands the taxi's
// current checkpoint and the chosen destination to the TaxiScript and enters Searching; Update
// polls until the search is done, then moves to Driving or NoRoute, and later to Arrived.
// LateUpdate draws the remaining route from the same bestRoute and nextCheckpoint that Update
// measures. The minimap follows the taxi during the drive and goes back to the remembered player
// on arrival or cancel.
DJ_REGISTER(TaxiRide) {
  t.Field("taxi", &TaxiRide::taxi);
  t.Field("destinations", &TaxiRide::destinations);
  t.Field("destinationNames", &TaxiRide::destinationNames);
  t.Field("cruiseSpeed", &TaxiRide::cruiseSpeed);
  t.Field("panel", &TaxiRide::panel);
  t.Field("statusText", &TaxiRide::statusText);
  t.Field("routeDots", &TaxiRide::routeDots);
  t.Field("destinationIcon", &TaxiRide::destinationIcon);
  t.Field("dotSpacing", &TaxiRide::dotSpacing);
  t.Field("maxDots", &TaxiRide::maxDots);
  t.Field("followTaxiOnMinimap", &TaxiRide::followTaxiOnMinimap);
  t.Field("minimap", &TaxiRide::minimap);
  t.Method("GoTo", &TaxiRide::GoTo);
  t.Method("Cancel", &TaxiRide::Cancel);
}

namespace {
// A taxi within this distance of the checkpoint it heads for, and nearly still, has
// reached it (it stopped there at the end of the last ride, or waits at its stand).
constexpr float kReachedMetres = 15;
}

void TaxiRide::Start() {
  if (!minimap) minimap = FindObjectOfType<MinimapUIController>();
  MinimapUIController* map = minimap.get();
  Transform* under = map && map->minimapRoot ? &map->minimapRoot->transform() : nullptr;
  if (RectTransform* icon = destinationIcon.get()) {
    if (under) icon->transform().SetParent(under, false);
    icon->gameObject()->SetActive(false);
  }
  if (RectTransform* box = routeDots.get()) {
    if (under) box->transform().SetParent(under, false);
    box->transform().SetAsFirstSibling();  // under the icons, above nothing but the picture
    if (under && under->childCount() > 1) box->transform().SetSiblingIndex(1);  // just above the view
    if (box->transform().childCount() > 0) {
      SceneObject* proto = box->transform().GetChild(0)->gameObject();
      dots_.reserve(static_cast<size_t>(std::max(maxDots, 1)));
      // The existing child serves as the first dot and is the pattern for the rest: a maxDots of
      // 30 makes 29 copies. DrawRoute reuses this pool and creates nothing per frame.
      dots_.emplace_back(proto->GetComponent<RectTransform>());
      for (int i = 1; i < maxDots; ++i)
        if (SceneObject* copy = Instantiate(*proto, &box->transform()))
          dots_.emplace_back(copy->GetComponent<RectTransform>());
      for (auto& d : dots_)
        if (d) d->gameObject()->SetActive(false);
    }
  }
  SetStatus("");
}

void TaxiRide::SetStatus(const std::string& s) {
  // Compares the label itself as well as status_, so a text or visibility changed from elsewhere
  // is written again.
  if (s == status_ && statusText && statusText->text == s && statusText->gameObject()->activeSelf() == !s.empty()) return;
  status_ = s;
  if (Text* t = statusText.get()) {
    t->text = s;
    t->gameObject()->SetActive(!s.empty());
  }
}

void TaxiRide::FollowOnMinimap(SceneObject* who) {
  if (!followTaxiOnMinimap || !who) return;
  if (MinimapUIController* map = minimap.get()) map->SetPlayer(who);
  for (MinimapFollow* f : FindObjectsOfType<MinimapFollow>()) f->target = who;
}

void TaxiRide::GoTo(int index) {
  TaxiScript* cab = taxi.get();
  CarAIController* car = cab ? cab->GetComponent<CarAIController>() : nullptr;
  if (!car || index < 0 || index >= static_cast<int>(destinations.size()) || !destinations[static_cast<size_t>(index)]) {
    Log::Warning("World", gameObject()->name() + ": TaxiRide has no taxi or no destination " + std::to_string(index));
    return;
  }
  if (SceneObject* p = panel.get()) p->SetActive(false);
  target_ = index;
  // The player is remembered only outside a ride. During one the minimap may already follow the
  // taxi, and asking it then would store the taxi as the player.
  if (state_ == State::Idle || state_ == State::Arrived || state_ == State::NoRoute) {
    if (MinimapUIController* map = minimap.get()) player_ = map->Player();
  }
  // Search from the checkpoint the taxi heads for; a fresh route for every ride.
  if (!car->nextCheckpoint) {
    state_ = State::NoRoute;
    SetStatus("TAXI: NO ROAD HERE");
    return;
  }
  cab->startCheckpoint = car->nextCheckpoint;
  cab->endCheckpoint = destinations[static_cast<size_t>(index)];
  // Cleared before the search, so a route that is still empty when the search ends means none was
  // found.
  cab->bestRoute.clear();
  state_ = State::Searching;
  SetStatus("TAXI: FINDING A ROUTE");
  cab->ComputeRoute();
}

void TaxiRide::Cancel() {
  // Stops the car through its limit and keeps its nextCheckpoint, from which a later GoTo can
  // search.
  if (CarAIController* car = taxi ? taxi->GetComponent<CarAIController>() : nullptr) car->speedLimit = 0;
  // Must come before the state changes to Idle, because the test needs the old state.
  if (state_ == State::Searching || state_ == State::Driving) FollowOnMinimap(player_.get());
  state_ = State::Idle;
  SetStatus("");
}

void TaxiRide::Update() {
  TaxiScript* cab = taxi.get();
  CarAIController* car = cab ? cab->GetComponent<CarAIController>() : nullptr;
  if (!car) return;
  static const std::string kNone;
  const std::string& name = target_ >= 0 && target_ < static_cast<int>(destinationNames.size())
                                ? destinationNames[static_cast<size_t>(target_)] : kNone;
  // A coroutine count of 0 on the TaxiScript marks the search as finished; until then the ride
  // stays in Searching.
  if (state_ == State::Searching && cab->coroutines == 0) {
    if (cab->bestRoute.empty()) {
      state_ = State::NoRoute;
      SetStatus("TAXI: NO ROUTE TO " + name);
      return;
    }
    SceneObject* heading = car->nextCheckpoint.get();
    bool reached = heading && car->kmh < 3 &&
                   Vector3::Distance(heading->transform().position(), car->transform().position()) < kReachedMetres;
    // A taxi standing at its checkpoint has already entered that trigger, so waiting for another
    // entry could leave it there. It is sent straight to the second route entry; a route with one
    // entry keeps its target.
    if (reached && cab->bestRoute.size() > 1) car->nextCheckpoint = cab->bestRoute[1];
    car->speedLimit = cruiseSpeed;
    state_ = State::Driving;
    FollowOnMinimap(car->gameObject());
  }
  if (state_ != State::Driving) return;
  const auto& route = cab->bestRoute;
  if (route.empty()) return;
  // Metres left: to the checkpoint ahead, then along the route.
  auto at = std::find_if(route.begin(), route.end(), [&](const Ref<SceneObject>& r) { return r.get() == car->nextCheckpoint.get(); });
  Vector3 from = car->transform().position();
  float left = 0;
  // Adds up the legs from the current target on: 40 m to the checkpoint ahead and 60 m to the next
  // give 100. If the target is not on the route, the sum stays 0.
  for (auto it = at; it != route.end(); ++it) {
    if (!*it) continue;
    Vector3 p = (*it)->transform().position();
    left += Vector3::Distance(from, p);
    from = p;
  }
  remaining_ = left;
  // Matches what CheckpointScript leaves behind at the last entry: the target unchanged and the
  // limit at 0. Heading for the last entry with a non-zero limit is still driving.
  if (car->nextCheckpoint.get() == route.back().get() && car->speedLimit == 0) {
    state_ = State::Arrived;
    remaining_ = 0;
    SetStatus("TAXI: ARRIVED AT " + name);
    FollowOnMinimap(player_.get());
    return;
  }
  // In 10 m steps: the label is laid out again only when the figure changes.
  char buf[96];
  // Rounds to the nearest ten: 147 m is shown as 150 and 4 m as 0. A long name is cut to fit the
  // buffer.
  std::snprintf(buf, sizeof buf, "TAXI \xE2\x86\x92 %s  %d m", name.c_str(), 10 * static_cast<int>(std::lround(left / 10)));
  if (status_ != buf) SetStatus(buf);
}

// Positions an icon on the minimap picture and returns whether it was placed. Viewport coordinates
// are shifted so that the picture's centre is the origin: on a 200 wide picture, x = 0.75 becomes
// 50.
bool TaxiRide::Place(RectTransform& icon, Vector3 world, bool pin) {
  MinimapUIController* map = minimap.get();
  const Camera* camera = map ? map->minimapCamera.get() : nullptr;
  const RectTransform* image = map ? map->minimapImage.get() : nullptr;
  if (!camera || !image) return false;
  const Vector3 v = camera->WorldToViewportPoint(world);
  const Rect r = image->rect();
  Vector2 p{v.x * r.width - r.width / 2, v.y * r.height - r.height / 2};
  const Rect ir = icon.rect();
  // Radius of the circle the icon must stay in, so that it does not overlap the rim: a 200 wide
  // picture and a 20 wide icon give 100 - 10 - 4 = 86.
  const float limit = r.width / 2 - std::max(ir.width, ir.height) / 2 - 4;
  const float len = p.magnitude();
  if (len > limit) {
    if (!pin) return false;
    // Pulls the icon back to the rim in the same direction, so a point 120 out lands at 86. The
    // length test avoids dividing by zero at the centre.
    p = (len > 0.00001f ? p / len : Vector2{0, 0}) * limit;
  }
  icon.transform().SetLocalPosition({p.x, p.y, 0});
  return true;
}

void TaxiRide::DrawRoute() {
  TaxiScript* cab = taxi.get();
  CarAIController* car = cab ? cab->GetComponent<CarAIController>() : nullptr;
  int shown = 0;
  bool riding = car && state_ == State::Driving && !cab->bestRoute.empty();
  if (riding) {
    const auto& route = cab->bestRoute;
    auto at = std::find_if(route.begin(), route.end(), [&](const Ref<SceneObject>& r) { return r.get() == car->nextCheckpoint.get(); });
    Vector3 from = car->transform().position();
    float carry = dotSpacing;  // the first dot one spacing ahead of the taxi
    for (auto it = at; it != route.end() && shown < static_cast<int>(dots_.size()); ++it) {
      if (!*it) continue;
      Vector3 to = (*it)->transform().position();
      float len = Vector3::Distance(from, to);
      float s = carry;
      // Dots that fall outside the picture advance s but use up no pool entry, so the whole pool
      // is available for the visible part of the route.
      for (; s <= len && shown < static_cast<int>(dots_.size()); s += dotSpacing) {
        RectTransform* dot = dots_[static_cast<size_t>(shown)].get();
        if (!dot) break;
        // Placed before it is activated, so a dot does not appear at its old position.
        if (Place(*dot, from + (to - from) * (s / len), false)) {
          if (!dot->gameObject()->activeSelf()) dot->gameObject()->SetActive(true);
          ++shown;
        }
      }
      // Carries the spacing across the corner: with a spacing of 10 and a 25 m leg, dots sit at 10
      // and 20, s ends at 30, and the next leg starts its first dot at 5.
      carry = s - len;
      from = to;
    }
  }
  // Switches off the pool entries left over from a longer route, or all of them when there is no
  // ride.
  for (size_t i = static_cast<size_t>(shown); i < dots_.size(); ++i)
    if (RectTransform* d = dots_[i].get(); d && d->gameObject()->activeSelf()) d->gameObject()->SetActive(false);
  visibleDots_ = shown;
  if (RectTransform* icon = destinationIcon.get()) {
    SceneObject* dest = riding ? cab->bestRoute.back().get() : nullptr;
    if (icon->gameObject()->activeSelf() != (dest != nullptr)) icon->gameObject()->SetActive(dest != nullptr);
    // Pinned, so a destination outside the picture still shows its direction at the rim.
    if (dest) Place(*icon, dest->transform().position(), true);
  }
}

// Draws after the Update calls of the frame, so the dots match the ride state set there.
void TaxiRide::LateUpdate() { DrawRoute(); }

}  // namespace dj
