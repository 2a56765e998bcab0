// AnimationCurve: a curve of keyframes (time, value, in/out tangents) evaluated by cubic
// Hermite segments; used for steering limits, friction and other tuned responses.
// Evaluate never allocates, so the vehicle step may call it freely.
#pragma once

#include <initializer_list>
#include <vector>

namespace dj {

/// One key of a curve. Tangents are slopes in value per unit of time.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   ///< slope arriving at the key
  float outTangent = 0;  ///< slope leaving the key

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
  constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in any order; they are sorted by time (keys of equal time keep their order and
  /// make a jump). Keys with a non-finite time are dropped with a "[Curve]" log line.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);
  /// Straight line from (t0, v0) to (t1, v1), constant outside.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);

  /// Value at `time`. No keys gives 0; before the first key its value, after the last key
  /// its value. Between keys k0 and k1, with dt = k1.time − k0.time and s the fraction of
  /// the segment: h00(s)·v0 + h10(s)·dt·k0.outTangent + h01(s)·v1 + h11(s)·dt·k1.inTangent.
  /// An infinite tangent on either side makes the segment a step holding v0.
  float Evaluate(float time) const;

  /// Inserts the key in time order and returns its index; returns −1 and changes nothing
  /// when a key already has exactly that time (or the time is not finite).
  int AddKey(const Keyframe& key);
  /// Inserts a key with automatic tangents: at an inner position both tangents take the
  /// slope between the neighbouring keys, (next.value − prev.value) / (next.time − prev.time)
  /// (Catmull-Rom); as the first or last key both tangents are 0 (flat). Only the new key's
  /// tangents are computed; existing keys keep theirs. Returns the index or −1 as AddKey.
  int AddKey(float time, float value);
  /// Replaces key `index` by `key`, re-sorting; returns the key's new index, or −1 (nothing
  /// changed) for a bad index, a non-finite time or a time held by another key.
  int MoveKey(int index, const Keyframe& key);
  /// Removes key `index`; false (nothing changed) for a bad index.
  bool RemoveKey(int index);
  /// Replaces all keys (sorted as by the constructor).
  void SetKeys(std::vector<Keyframe> keys);

  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  /// Key `index`; the index must be in 0..length()−1.
  const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

 private:
  int InsertSorted(const Keyframe& key);
  std::vector<Keyframe> keys_;
};

}  // namespace dj
