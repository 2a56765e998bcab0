// TaxiRide: the free maps' taxi interface. The player picks a destination from a panel; the
// taxi (a traffic car with a TaxiScript) searches its route from where it is heading and
// drives it. While it does, the minimap follows the taxi and draws the rest of the route as
// a line of dots, with the destination pinned to its edge when out of view; a status line
// shows the destination and the distance left. On arrival the minimap returns to the player.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/math/Vector.h"

namespace dj {

class MinimapUIController;
class RectTransform;
class TaxiScript;
class Text;

class TaxiRide : public Component {
  DJ_TYPE(TaxiRide, Component)
 public:
  enum class State { Idle, Searching, Driving, Arrived, NoRoute };

  Ref<TaxiScript> taxi;                        ///< the taxi car
  std::vector<Ref<SceneObject>> destinations;  ///< checkpoints a ride can end at
  std::vector<std::string> destinationNames;   ///< their names on the status line
  int cruiseSpeed = 40;                        ///< km/h given to the taxi when a ride starts
  Ref<SceneObject> panel;                      ///< the destination chooser, hidden on a pick
  Ref<Text> statusText;
  /// Dot container; its first child is the dot copied to make the line. Moved under the
  /// minimap's turning map at start, like the destination icon.
  Ref<RectTransform> routeDots;
  Ref<RectTransform> destinationIcon;
  float dotSpacing = 8;                        ///< m between route dots
  int maxDots = 96;
  bool followTaxiOnMinimap = true;
  Ref<MinimapUIController> minimap;            ///< found in the scene when empty

  /// Starts a ride to destinations[index]; out of range or without a taxi: nothing.
  void GoTo(int index);
  /// Ends the ride where the taxi is (it brakes to a stop) and gives the minimap back.
  void Cancel();
  State state() const { return state_; }
  /// Metres left along the route (0 when idle).
  float remaining() const { return remaining_; }
  int visibleDots() const { return visibleDots_; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;

 private:
  void SetStatus(const std::string& s);
  void FollowOnMinimap(SceneObject* who);
  bool Place(RectTransform& icon, Vector3 world, bool pin);
  void DrawRoute();
  State state_ = State::Idle;
  int target_ = -1;
  float remaining_ = 0;
  int visibleDots_ = 0;
  Ref<SceneObject> player_;
  std::vector<Ref<RectTransform>> dots_;
  std::string status_;
};

}  // namespace dj
