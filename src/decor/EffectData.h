// EffectData: one visual effect of an effect-preview set-up, as plain data (no behaviour):
// the effect object, when it starts, its pose and its sorting.
#pragma once

#include "platform/core/Handle.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/math/Vector.h"

namespace dj {

class SceneObject;

struct EffectData {
  DJ_RECORD(EffectData)
  bool m_bFoldoutOpen = true;
  float m_fTimeSec = 0;           ///< s after the preview starts
  Ref<SceneObject> m_goEffect;
  bool m_bTransformFoldout = true;
  Vector3 m_goPos{0, 0, 0};        ///< m
  Vector3 m_goRotation{0, 0, 0};   ///< Euler degrees
  Vector3 m_goScale{1, 1, 1};
  bool m_bSortingFoldout = true;
  int m_SortingLayerID = 0;
  int m_SortingOrder = 0;
};

}  // namespace dj
