// Template part of ClassInfo.h.
#pragma once

#include <type_traits>

template <class T, class Base>
TClassInfo TClassInfo::Make(std::string_view name, TProperties properties, TMethods methods) {
  const TClassInfo* parent = nullptr;
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
    parent = &Base::StaticClass();
  }
  Constructor ctor = nullptr;
  if constexpr (std::is_base_of_v<TComponent, T> && !std::is_abstract_v<T> && std::is_constructible_v<T, TComponent*>) {
    ctor = [](TComponent* owner) -> TComponent* { return new T(owner); };
  }
  return TClassInfo(name, parent, std::move(properties), std::move(methods), ctor);
}
