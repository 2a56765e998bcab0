// ZVK_Reflect: registration of records nested in a vehicle class (Gear, BehaviorType,
// GroundMaterialFrictions...), which the core's DJ_REGISTER_RECORD cannot name because
// of the "::". Include from .cpp files only, after platform/core/Reflect.h.
#pragma once

#include "platform/core/Reflect.h"

/// Like DJ_REGISTER_RECORD for Outer::Inner; `Name` is the registered type name.
#define ZVK_REGISTER_NESTED_RECORD(Outer, Inner, Name)                                        \
  static void DjReflect_##Outer##_##Inner(::dj::TypeBuilder<Outer::Inner>& t);              \
  const ::dj::TypeInfo& Outer::Inner::StaticType() {                                          \
    static const ::dj::TypeInfo* info = ::dj::reflect_detail::BuildType<Outer::Inner>(        \
        Name, ::dj::TypeInfo::Kind::Record, nullptr, &DjReflect_##Outer##_##Inner);           \
    return *info;                                                                             \
  }                                                                                           \
  [[maybe_unused]] static const ::dj::TypeInfo& djRegistered_##Outer##_##Inner = Outer::Inner::StaticType(); \
  static void DjReflect_##Outer##_##Inner([[maybe_unused]] ::dj::TypeBuilder<Outer::Inner>& t)
