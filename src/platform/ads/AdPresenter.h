// AdPresenter: what puts a house advertisement on screen. The provider owns the session
// logic; a presenter draws it and forwards the player's close (session.RequestClose()).
// HeadlessAdPresenter is the default; the UI panel presents the same sessions for real.
#pragma once

namespace dj {

class AdShowSession;

class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  /// Puts the panel up for `session` (alive until Dismiss). False when it cannot be shown;
  /// the advertisement then reports failed-to-show.
  virtual bool Present(AdShowSession& session) = 0;
  /// Each frame while shown, after the countdown advanced (main thread).
  virtual void Update(AdShowSession& session) {}
  /// The session ended: take the panel down.
  virtual void Dismiss(AdShowSession& session) = 0;
};

}  // namespace dj
