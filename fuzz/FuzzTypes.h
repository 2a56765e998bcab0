// Types the fuzz targets load: one field of every kind the reflection supports, so the
// fuzzer reaches every reader (numbers, texts, enums, tuples, rotations, colours, curves,
// lists, nested records, masks and references of each kind).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/data/ReflectLayerMask.h"

namespace dj::fuzz {

enum class Mode { Off, Low, High };

struct Part {
  DJ_RECORD(Part)
  float weight = 1;
  int slot = 0;
  std::string label;
  Ref<SceneObject> anchor;
  std::vector<int> codes;
};

struct Setup {
  DJ_RECORD(Setup)
  bool initialized = false;
  Color paint = Color::white();
  Mode mode = Mode::Low;
  std::vector<Part> parts;
  std::array<float, 3> gains{};
  std::vector<std::vector<float>> table;
  AnimationCurve curve;
  Part main;
  long long big = 0;
  unsigned char small = 0;
  double precise = 0;
};

class FuzzSettings : public Asset {
  DJ_TYPE(FuzzSettings, Asset)
 public:
  float value = 0;
  Ref<SceneObject> prefab;
  Ref<FuzzSettings> next;
};

class FuzzProbe : public Component {
  DJ_TYPE(FuzzProbe, Component)
 public:
  int count = 0;
  float speed = 0;
  std::string text;
  bool flag = false;
  Mode mode = Mode::Off;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Quaternion rotation;
  Color tint;
  Rect area;
  Bounds box;
  LayerMask mask;
  AnimationCurve curve;
  Setup setup;
  std::vector<Ref<FuzzProbe>> others;
  Ref<SceneObject> target;
  Ref<FuzzProbe> probe;
  Ref<FuzzSettings> settings;
  float rpm = 0;  // state

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace dj::fuzz

namespace dj {
DJ_ENUM(fuzz::Mode, "Off", "Low", "High");
}
