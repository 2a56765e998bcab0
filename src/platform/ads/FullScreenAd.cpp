// FullScreenAd: owner-guarded subscriptions.
#include "platform/ads/FullScreenAd.h"

#include "platform/core/Component.h"

namespace dj {

// Adds handlers to the closed and failedToShow events. An owned handler is wrapped in a lambda
// that tests a Ref to its owner before each call; without an owner it is added unwrapped.
uint64_t FullScreenAd::OnClosed(std::function<void()> handler, Component* owner) {
  if (!owner) return closed.Add(std::move(handler));
  return closed.Add([guard = Ref<Component>(owner), h = std::move(handler)] {
    if (guard) h();
  }, owner);
}

uint64_t FullScreenAd::OnFailedToShow(std::function<void(const AdError&)> handler, Component* owner) {
  if (!owner) return failedToShow.Add(std::move(handler));
  return failedToShow.Add([guard = Ref<Component>(owner), h = std::move(handler)](const AdError& e) {
    if (guard) h(e);
  }, owner);
}

}  // namespace dj
