// HeadlessAdPresenter: auto-watch and auto-close by options.
#include "platform/ads/HeadlessAdPresenter.h"

#include "platform/ads/AdShowSession.h"

namespace dj {

// Stands in for a screen: Present records the session, Update makes the player's choices through
// RequestClose, and Dismiss forgets the session.
bool HeadlessAdPresenter::Present(AdShowSession& session) {
  if (options_.failPresent) return false;
  current_ = &session;
  ++presented_;
  return true;
}

void HeadlessAdPresenter::Update(AdShowSession& session) {
  // RequestClose refuses until canClose holds, so asking every frame closes at the first permitted
  // moment.
  if (!options_.autoWatch) {
    session.RequestClose();
    return;
  }
  if (options_.autoClose && session.countdownFinished()) session.RequestClose();
}

void HeadlessAdPresenter::Dismiss(AdShowSession& session) {
  if (current_ == &session) current_ = nullptr;
}

bool HeadlessAdPresenter::CloseCurrent() { return current_ && current_->RequestClose(); }

}  // namespace dj
