// UiAdPresenter: builds, updates and takes down the full-screen house-advertisement panel.
#include "platform/ads/UiAdPresenter.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdShowSession.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/ArtGenerator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace dj {

namespace {

// Puts one session on screen as a backdrop, a card and a close button under a single root, so
// taking down the root removes the whole panel. Present builds it, Update copies the session's
// state into it through Refresh, and Dismiss or the destructor takes it down. The session decides
// when closing is allowed; the panel reads that and passes the click on. Panel parts are held in
// references that are tested before use, since they can be destroyed from elsewhere while the
// session runs.
constexpr Color kBackdrop{0.02f, 0.02f, 0.06f, 0.92f};
constexpr Color kLevelCard{0.32f, 0.12f, 0.55f, 1};
constexpr Color kVehicleCard{0.04f, 0.36f, 0.46f, 1};
constexpr Color kCloseFill{0.08f, 0.08f, 0.12f, 0.9f};
constexpr Color kSoftText{1, 1, 1, 0.8f};

/// A child of `parent` centred at `pos` (from the parent's centre), `size` canvas units.
RectTransform* Child(Scene& scene, const char* name, SceneObject* parent, Vector2 pos, Vector2 size) {
  SceneObject* o = scene.CreateObject(name, &parent->transform());
  auto* rt = o->AddComponent<RectTransform>();
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

Text* Label(Scene& scene, const char* name, SceneObject* parent, Vector2 pos, Vector2 size, int fontSize,
            const std::string& words) {
  auto* t = Child(scene, name, parent, pos, size)->gameObject()->AddComponent<Text>();
  t->text = words;
  t->fontSize = fontSize;
  t->alignment = TextAnchor::MiddleCenter;
  // Labels take no pointer; the one on the close button is as large as the button and would
  // otherwise lie across all of it.
  t->raycastTarget = false;
  return t;
}

}  // namespace

UiAdPresenter::~UiAdPresenter() { TakeDown(); }

std::string UiAdPresenter::CountdownLine(bool rewarded, float secondsLeft, bool rewardEarned) {
  if (rewarded && rewardEarned) return "Reward earned ✅";
  if (secondsLeft <= 0) return rewarded ? "Reward earned ✅" : "";
  // Rounds up, so 4.2 seconds reads 5. The small offset keeps float residue from adding a second:
  // 3.00005 reads 3, not 4. The floor of 1 stops a last sliver of time from reading 0.
  const int whole = std::max(1, static_cast<int>(std::ceil(secondsLeft - 1e-4f)));
  return (rewarded ? "Reward in " : "Close in ") + std::to_string(whole);
}

bool UiAdPresenter::Present(AdShowSession& session) {
  if (!Engine::Current()) {
    Log::Error("Ads", "No engine is running; the advertisement panel cannot be shown");
    return false;
  }
  TakeDown();  // the provider shows one at a time; a leftover panel would hide under the new one
  // Set after TakeDown, which clears current_.
  current_ = &session;
  warnedLost_ = false;
  Build(session);
  return true;
}

void UiAdPresenter::Build(AdShowSession& session) {
  Scene& scene = Engine::Current()->persistentScene();
  const HousePromo& promo = session.promo();
  const bool level = promo.kind == HousePromo::Kind::Level;

  SceneObject* root = scene.CreateObject(options_.rootName);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->renderMode = Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->sortingOrder = options_.sortingOrder;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1280, 720};
  scaler->matchWidthOrHeight = 0.5f;
  auto* group = root->AddComponent<CanvasGroup>();
  group->alpha = options_.fadeInSeconds > 0 ? 0.0f : 1.0f;
  root_ = root;
  group_ = group;

  // The backdrop covers the screen and takes every pointer, so nothing under the ad reacts.
  RectTransform* back = Child(scene, "Backdrop", root, {}, {});
  // Anchors at opposite corners with a zero size delta make the backdrop follow its parent's size.
  back->SetAnchors({0, 0}, {1, 1});
  back->SetSizeDelta({0, 0});
  back->gameObject()->AddComponent<Image>()->color = kBackdrop;

  SceneObject* card = Child(scene, "Card", root, {}, {720, 440})->gameObject();
  auto* cardImage = card->AddComponent<Image>();
  cardImage->SetSprite(ArtGenerator::Get("button"));
  cardImage->type = Image::Type::Sliced;
  cardImage->color = level ? kLevelCard : kVehicleCard;

  const char* fallback = level ? "star" : "gauge";
  Sprite* art = ArtGenerator::Get(promo.art.empty() ? fallback : promo.art);
  // An unknown art name falls back to the picture for the promotion's kind, so a mistyped name
  // costs a warning and not the panel.
  if (!art) {
    Log::Warning("Ads", "Promotion '" + promo.title + "': no generated art named '" + promo.art + "'; using '" +
                            fallback + "'");
    art = ArtGenerator::Get(fallback);
  }
  auto* artImage = Child(scene, "Art", card, {0, 105}, {150, 150})->gameObject()->AddComponent<Image>();
  artImage->SetSprite(art);
  artImage->preserveAspect = true;
  artImage->raycastTarget = false;

  // Positions are measured from the card's centre with y upwards, and the card reaches 220 units
  // above and below it. The art spans 30 to 180, the title -40 to 20, the countdown -190 to -150;
  // check these ranges when moving or resizing a row.
  Label(scene, "Badge", card, {-320, 190}, {60, 30}, 18, "AD")->color = kSoftText;
  title_ = Label(scene, "Title", card, {0, -10}, {660, 60}, 40, promo.title);
  title_->fontStyle = Text::FontStyle::Bold;
  Label(scene, "Body", card, {0, -62}, {660, 40}, 24, promo.text);
  std::string target = level ? "LEVEL" : "VEHICLE";
  if (!promo.target.empty()) target += "  ·  " + promo.target;
  Label(scene, "Target", card, {0, -105}, {660, 32}, 20, target)->color = kSoftText;
  countdown_ = Label(scene, "Countdown", card, {0, -170}, {420, 40}, 26, "");

  RectTransform* closeRect = Child(scene, "CloseButton", card, {}, {64, 64});
  closeRect->SetAnchors({1, 1}, {1, 1});
  // With anchor and pivot both at the top right corner, the offset is the gap between the button's
  // corner and the card's: 14 units on each side.
  closeRect->SetPivot({1, 1});
  closeRect->SetAnchoredPosition({-14, -14});
  auto* closeImage = closeRect->gameObject()->AddComponent<Image>();
  closeImage->SetSprite(ArtGenerator::Get("button_round"));
  closeImage->color = kCloseFill;
  auto* close = closeRect->gameObject()->AddComponent<Button>();
  // A click only marks the session as closing. AdsModule sees the mark in its next Advance and
  // dismisses the panel then, so the button is not taken down inside its own click.
  close->onClick.AddListener([this] { CloseCurrent(); }, this);
  Label(scene, "Label", closeRect->gameObject(), {}, {64, 64}, 34, "✕");
  close_ = close;

  // No second count is ever -1, so the Refresh below writes the first line even for a countdown of
  // 0.
  shownSeconds_ = -1;
  shownEarned_ = false;
  Refresh(session);
}

void UiAdPresenter::Refresh(AdShowSession& session) {
  if (Button* close = close_.get()) {
    // A rewarded advertisement shows the button from the start, an interstitial only once its
    // countdown has ended.
    const bool visible = session.canClose();
    if (close->gameObject()->activeSelf() != visible) close->gameObject()->SetActive(visible);
  }
  if (Text* countdown = countdown_.get()) {
    const float left = session.remainingSeconds();
    const int whole = left <= 0 ? 0 : static_cast<int>(std::ceil(left - 1e-4f));
    // Rewrite the line only when what it says changes.
    if (whole != shownSeconds_ || session.rewardEarned() != shownEarned_) {
      shownSeconds_ = whole;
      shownEarned_ = session.rewardEarned();
      countdown->text = CountdownLine(session.rewarded(), left, session.rewardEarned());
      // An interstitial's line becomes empty when its countdown ends, so its object is hidden just
      // as the close button appears.
      countdown->gameObject()->SetActive(!countdown->text.empty());
    }
  }
  if (CanvasGroup* group = group_.get()) {
    // Opacity follows the session's elapsed time: 0.1 seconds into a 0.4 second fade gives 0.25,
    // capped at 1. A fade time of 0 or less skips the division.
    group->alpha = options_.fadeInSeconds > 0 ? std::min(1.0f, session.elapsedSeconds() / options_.fadeInSeconds) : 1.0f;
  }
}

void UiAdPresenter::Update(AdShowSession& session) {
  if (&session != current_) return;
  if (!root_) {
    // Something destroyed the panel: the player can no longer see or close it, so end the
    // advertisement as soon as its rules allow (a rewarded one at once, without a reward
    // unless already earned).
    if (!warnedLost_) {
      Log::Warning("Ads", "The advertisement panel was destroyed while showing; closing it when allowed");
      warnedLost_ = true;
    }
    // Repeated each frame until accepted, since an interstitial refuses while its countdown runs.
    session.RequestClose();
    return;
  }
  Refresh(session);
}

void UiAdPresenter::Dismiss(AdShowSession& session) {
  // A session other than the current one must not take down the panel that is showing.
  if (&session != current_) return;
  TakeDown();
}

void UiAdPresenter::TakeDown() {
  // The session is not owned and its provider destroys it right after Dismiss, so the pointer is
  // dropped first; from here CloseCurrent returns false.
  current_ = nullptr;
  if (SceneObject* root = root_.get()) {
    // Hidden at once (no pointer reaches it this frame), destroyed at the end of the frame.
    root->SetActive(false);
    if (Engine* engine = Engine::Current()) engine->Destroy(root);
  }
  // Cleared even though the root is destroyed later, so no accessor hands out a part of the old
  // panel and a repeated TakeDown does nothing.
  root_ = nullptr;
  group_ = nullptr;
  countdown_ = nullptr;
  title_ = nullptr;
  close_ = nullptr;
}

// These accessors return null before the first panel is built and after it is taken down.
Text* UiAdPresenter::countdownText() const { return countdown_.get(); }
Button* UiAdPresenter::closeButton() const { return close_.get(); }
Text* UiAdPresenter::titleText() const { return title_.get(); }

bool UiAdPresenter::CloseCurrent() { return current_ && current_->RequestClose(); }

}  // namespace dj
