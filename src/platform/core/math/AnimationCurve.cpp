// AnimationCurve: sorted keyframes and cubic Hermite evaluation.
#include "platform/core/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace dj {

namespace {
// Holds keys sorted by time and evaluates the cubic Hermite segment around a given time. SetKeys
// establishes the order and InsertSorted keeps it for AddKey and MoveKey; Evaluate's binary search
// depends on it. Keys of equal time can enter only through SetKeys, since the single-key edits
// refuse them.
bool TimeLess(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero in the slope, so the curve becomes one key that gives v1
  // everywhere.
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // A NaN time would break the ordering the sort and every search rely on.
  auto bad = std::remove_if(keys.begin(), keys.end(),
                            [](const Keyframe& k) { return !std::isfinite(k.time); });
  if (bad != keys.end()) {
    Log::Warning("Curve", "Dropped " + std::to_string(keys.end() - bad) +
                              " key(s) with a non-finite time");
    keys.erase(bad, keys.end());
  }
  // Stability decides the jump at a shared inner time: Evaluate there returns the value of the
  // last key given.
  std::stable_sort(keys.begin(), keys.end(), TimeLess);
  keys_ = std::move(keys);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  const Keyframe& first = keys_.front();
  const Keyframe& last = keys_.back();
  if (!(time > first.time)) return first.value;  // also NaN
  // Past this test time lies strictly between the first and last key, so the search below yields
  // neither begin() nor end().
  if (time >= last.time) return last.value;
  // First key strictly after `time`; its predecessor is at or before it, so dt > 0.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  // Must precede the Hermite sum, where an infinite tangent times a zero weight would give NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  float dt = k1.time - k0.time;
  float s = (time - k0.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are per unit of time while s runs 0..1, hence the factor dt. Keys (0, 0) and (2, 4)
  // with tangents 2, at time 1: s = 0.5 and the terms are 0 + 0.5 + 2 - 0.5 = 2.
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::InsertSorted(const Keyframe& key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key, TimeLess);
  // lower_bound gives the first key not before the new one, so this single comparison finds a
  // duplicate.
  if (it != keys_.end() && it->time == key.time) return -1;
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time)) return -1;
  return InsertSorted(key);
}

int AnimationCurve::AddKey(float time, float value) {
  int index = AddKey(Keyframe(time, value));
  if (index <= 0 || index >= length() - 1) return index;  // -1, or an end key: flat
  const Keyframe& prev = keys_[static_cast<std::size_t>(index - 1)];
  const Keyframe& next = keys_[static_cast<std::size_t>(index + 1)];
  // The new key's time lies strictly between its neighbours', so the divisor is above zero.
  float slope = (next.value - prev.value) / (next.time - prev.time);
  Keyframe& k = keys_[static_cast<std::size_t>(index)];
  k.inTangent = k.outTangent = slope;
  return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length() || !std::isfinite(key.time)) return -1;
  // Checked before the erase, so a refused move loses no key and the insertion afterwards cannot
  // meet a duplicate.
  for (int i = 0; i < length(); ++i) {
    if (i != index && keys_[static_cast<std::size_t>(i)].time == key.time) return -1;
  }
  keys_.erase(keys_.begin() + index);
  return InsertSorted(key);
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return false;
  keys_.erase(keys_.begin() + index);
  return true;
}

}  // namespace dj
