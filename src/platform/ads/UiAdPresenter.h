// UiAdPresenter: the house advertisement as a full-screen UI panel — a dimmed backdrop
// that takes every pointer, a card with the promotion's art, title and line of text, a
// countdown ("Reward in 5" / "Close in 5") and a close button "✕". The session decides
// the rules; the panel only shows them: an interstitial's close button stays hidden until
// its countdown ends, a rewarded ad's is there from the start (closing early forfeits).
// Works headless: the panel is ordinary UI objects that scripted input can click by path
// ("AdPanel/Card/CloseButton"); with a renderer the UI module draws it.
#pragma once

#include <string>

#include "platform/ads/AdPresenter.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"

namespace dj {

class Button;
class CanvasGroup;
class Text;

class UiAdPresenter : public AdPresenter {
 public:
  struct Options {
    /// Name of the panel's root object (the first element of its scene paths).
    std::string rootName = "AdPanel";
    /// Canvas sorting order: above every game canvas.
    int sortingOrder = 30000;
    /// Fade-in of the whole panel, seconds of real time (0: at once).
    float fadeInSeconds = 0.2f;
  };

  UiAdPresenter() = default;
  explicit UiAdPresenter(Options options) : options_(std::move(options)) {}
  /// Takes a panel that is still up down with it.
  ~UiAdPresenter() override;
  UiAdPresenter(const UiAdPresenter&) = delete;
  UiAdPresenter& operator=(const UiAdPresenter&) = delete;

  /// Builds the panel under a new root in the persistent scene (it survives scene loads).
  /// False without a running engine.
  bool Present(AdShowSession& session) override;
  /// Countdown text, close button visibility and the fade-in.
  void Update(AdShowSession& session) override;
  void Dismiss(AdShowSession& session) override;

  /// The player's close (what the close button does); false when nothing is up or the
  /// session does not allow closing yet.
  bool CloseCurrent();

  /// The session on screen, or null.
  AdShowSession* current() const { return current_; }
  /// The panel's objects while it is up (null otherwise).
  SceneObject* root() const { return root_.get(); }
  Text* countdownText() const;
  Button* closeButton() const;
  Text* titleText() const;

  /// The countdown line for `secondsLeft` (rounded up to whole seconds).
  static std::string CountdownLine(bool rewarded, float secondsLeft, bool rewardEarned);

 private:
  void Build(AdShowSession& session);
  void TakeDown();
  void Refresh(AdShowSession& session);

  Options options_;
  AdShowSession* current_ = nullptr;
  Ref<SceneObject> root_;
  Ref<CanvasGroup> group_;
  Ref<Text> countdown_;
  Ref<Text> title_;
  Ref<Button> close_;
  int shownSeconds_ = -1;  // the whole seconds the countdown text shows; -1: not yet written
  bool shownEarned_ = false;
  bool warnedLost_ = false;
};

}  // namespace dj
