// EffectData: its fields for files and JSON records.
#include "decor/EffectData.h"

#include "platform/core/Reflect.h"

namespace dj {

// Lists the record's members for the reflection layer under fixed string keys; nothing is computed
// here. Data is matched by these strings, so changing one cuts off values stored under the old
// key.
DJ_REGISTER_RECORD(EffectData) {
  t.Field("m_bFoldoutOpen", &EffectData::m_bFoldoutOpen);
  t.Field("m_fTimeSec", &EffectData::m_fTimeSec);
  t.Field("m_goEffect", &EffectData::m_goEffect);
  t.Field("m_bTransformFoldout", &EffectData::m_bTransformFoldout);
  t.Field("m_goPos", &EffectData::m_goPos);
  t.Field("m_goRotation", &EffectData::m_goRotation);
  t.Field("m_goScale", &EffectData::m_goScale);
  t.Field("m_bSortingFoldout", &EffectData::m_bSortingFoldout);
  t.Field("m_SortingLayerID", &EffectData::m_SortingLayerID);
  t.Field("m_SortingOrder", &EffectData::m_SortingOrder);
}

}  // namespace dj
