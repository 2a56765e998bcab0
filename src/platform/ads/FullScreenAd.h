// FullScreenAd: a loaded advertisement — its unit, format and promotion, whether it has
// been shown, and its closed and failed-to-show events. Handlers run on the frame loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/HousePromo.h"
#include "platform/core/Event.h"

namespace dj {

class AdsModule;
class Component;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  enum class Format { Rewarded, Interstitial };
  enum class State { Ready, Showing, Shown };

  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  Format format() const { return format_; }
  const std::string& adUnitId() const { return adUnitId_; }
  const HousePromo& promo() const { return promo_; }
  /// Ready until its show begins; a shown advertisement cannot be shown again (a second
  /// show reports failed-to-show). Read on the main thread.
  State state() const { return state_; }
  uint64_t id() const { return id_; }

  /// The player closed the full-screen advertisement (whether or not a reward was earned).
  StaticEvent<> closed;
  /// The advertisement could not be shown: already shown, another one on screen, or the
  /// panel could not be presented.
  StaticEvent<const AdError&> failedToShow;

  /// Subscribes to `closed` / `failedToShow`. With an owner, the handler is skipped once
  /// the owner has been destroyed (a per-scene component after a scene change), so it
  /// never runs on a dead object. Returns the id for Remove on the event.
  uint64_t OnClosed(std::function<void()> handler, Component* owner = nullptr);
  uint64_t OnFailedToShow(std::function<void(const AdError&)> handler, Component* owner = nullptr);

 protected:
  FullScreenAd(Format format, std::string adUnitId, HousePromo promo, uint64_t id)
      : format_(format), adUnitId_(std::move(adUnitId)), promo_(std::move(promo)), id_(id) {}

 private:
  friend class AdsModule;
  Format format_;
  std::string adUnitId_;
  HousePromo promo_;
  uint64_t id_;
  State state_ = State::Ready;
};

}  // namespace dj
