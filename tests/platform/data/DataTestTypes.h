// Component, asset and record types used by the data-layer tests: one of each field
// kind the loader, the copier, the dump and the record serialiser handle.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Layers.h"
#include "platform/core/math/Color.h"
#include "platform/core/Reflect.h"  // DJ_TYPE, DJ_RECORD
#include "platform/data/ReflectLayerMask.h"

namespace dj::test {

enum class DriveMode { FWD, RWD, AWD };

struct WheelSpec {
  DJ_RECORD(WheelSpec)
  float radius = 0.3f;  // m
  int index = 0;
  Ref<SceneObject> pivot;
};

class TestSettings : public Asset {
  DJ_TYPE(TestSettings, Asset)
 public:
  float gravity = 9.81f;
  std::string title;
  Ref<SceneObject> prefab;
  Ref<TestSettings> fallback;
  AnimationCurve curve;
};

class OtherSettings : public Asset {
  DJ_TYPE(OtherSettings, Asset)
 public:
  int level = 0;
};

/// Records what it saw in Awake, so tests can check fields were read before callbacks.
class Probe : public Component {
  DJ_TYPE(Probe, Component)
 public:
  int count = 0;
  float speed = 1.5f;
  std::string label = "none";
  bool flag = false;
  DriveMode mode = DriveMode::FWD;
  Vector3 offset;
  std::vector<WheelSpec> wheels;
  Ref<SceneObject> target;
  Ref<Probe> other;
  Ref<TestSettings> settings;
  float rpm = 0;  // state

  int awakeCalls = 0;
  int enableCalls = 0;
  bool awakeSawTarget = false;
  float awakeSpeed = 0;
  void Awake() override;
  void OnEnable() override { ++enableCalls; }
};

/// A small component for exact dump comparisons.
class Marker : public Component {
  DJ_TYPE(Marker, Component)
 public:
  int value = 0;
  float ratio = 0.1f;
  Ref<SceneObject> link;
  Ref<Probe> probe;
  int ticks = 0;  // state
};

class Painted : public Component {
  DJ_TYPE(Painted, Component)
 public:
  Color tint = Color::white();
  LayerMask mask;
};

struct Trim {
  DJ_RECORD(Trim)
  bool initialized = false;
  Color neonColor = Color(1, 1, 1, 1);
  float smoke = 0.5f;
};

struct Loadout {
  DJ_RECORD(Loadout)
  int paint = -1;
  int spoiler = -1;
  bool siren = false;
  float engineLevel = 0;
  std::string plate = "DJ";
  DriveMode drive = DriveMode::RWD;
  std::vector<int> decals;
  Trim customizationData;
};

}  // namespace dj::test

namespace dj {
DJ_ENUM(test::DriveMode, "FWD", "RWD", "AWD");
}
