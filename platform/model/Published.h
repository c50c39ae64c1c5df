/// @file
/// Builders for published-property and published-method table entries.
///
///   published::Float<&TOGLVector::X, &TOGLVector::PutX>("X")
///   published::Enum<&TOGLFog::Mode, &TOGLFog::SetMode>("Mode").Default(fmExp)
///   published::Object<&TOGLFog::Color, &TOGLFog::SetColor>("Color")
///   published::Method<&TForm1::Tela3DPaint>("Tela3DPaint")
///
/// Getters are const member functions returning the field; setters are the
/// write accessors. Both may belong to a base class of the class whose table
/// lists them (re-published properties).
#pragma once

#include <string>
#include <type_traits>

#include "platform/model/ClassInfo.h"
#include "platform/model/Export.h"

/// Member names of an enumeration used by published properties; specialise with
/// PUBLISH_ENUM(E, "member0", ...) at global scope, next to the enumeration.
template <class E>
const TEnumInfo& EnumTypeInfo();

/// Gives the enumeration `E` the member names that follow, in ordinal order.
#define PUBLISH_ENUM(E, ...)                        \
  template <>                                       \
  inline const TEnumInfo& EnumTypeInfo<E>() {       \
    static const TEnumInfo info{#E, {__VA_ARGS__}}; \
    return info;                                    \
  }

namespace published {
namespace detail {

template <class M>
struct Member;
template <class C, class R, class... A>
struct Member<R (C::*)(A...)> {
  using Class = C;
  using Result = R;
};
template <class C, class R, class... A>
struct Member<R (C::*)(A...) const> {
  using Class = C;
  using Result = R;
};

template <class M>
struct FirstArg;
template <class C, class R, class A>
struct FirstArg<R (C::*)(A)> {
  using Type = std::remove_cvref_t<A>;
};

template <auto Get>
decltype(auto) Read(const TObject& obj) {
  using C = typename Member<decltype(Get)>::Class;
  return (static_cast<const C&>(obj).*Get)();
}

template <auto Put, class V>
void Write(TObject& obj, V&& value) {
  using C = typename Member<decltype(Put)>::Class;
  (static_cast<C&>(obj).*Put)(std::forward<V>(value));
}

template <auto Get, auto Put>
TPropInfo Ordinal(std::string_view name, TPropKind kind, const TEnumInfo* info = nullptr) {
  using V = typename FirstArg<decltype(Put)>::Type;
  TPropInfo p;
  p.Name = name;
  p.Kind = kind;
  p.Enum = info;
  p.GetOrdinal = [](const TObject& o) { return static_cast<std::int64_t>(Read<Get>(o)); };
  p.SetOrdinal = [](TObject& o, std::int64_t v) { Write<Put>(o, static_cast<V>(v)); };
  return p;
}

template <class E>
struct EventArgs;
template <class... Args>
struct EventArgs<TEvent<Args...>> {
  using Event = TEvent<Args...>;
};

/// One tag per event type, shared by the library and the programs that link it,
/// so that a method bound in a program matches an event of the library.
template <class E>
OGL_EXPORT inline constexpr char kEventTag = 0;

template <class M>
struct MethodEvent;
template <class C, class... A>
struct MethodEvent<void (C::*)(A...)> {
  using Class = C;
  using Event = TEvent<A...>;
};

}  // namespace detail

template <class E>
/// The signature tag of the event type `E`: methods bind only to events with the same tag.
TEventTypeId EventTypeOf() {
  return &detail::kEventTag<E>;
}

template <auto Get, auto Put>
/// A Float property (float) read by `Get` and written by `Put`.
TPropInfo Float(std::string_view name) {
  TPropInfo p;
  p.Name = name;
  p.Kind = TPropKind::Float;
  p.GetFloat = [](const TObject& o) -> float { return detail::Read<Get>(o); };
  p.SetFloat = [](TObject& o, float v) { detail::Write<Put>(o, v); };
  return p;
}

template <auto Get, auto Put>
/// An Integer property (int) read by `Get` and written by `Put`.
TPropInfo Integer(std::string_view name) {
  return detail::Ordinal<Get, Put>(name, TPropKind::Integer);
}

template <auto Get, auto Put>
/// A Color property (TColor), written by colour identifier where it has one.
TPropInfo Color(std::string_view name) {
  return detail::Ordinal<Get, Put>(name, TPropKind::Color);
}

template <auto Get, auto Put>
/// A Boolean property (bool).
TPropInfo Bool(std::string_view name) {
  return detail::Ordinal<Get, Put>(name, TPropKind::Boolean);
}

template <auto Get, auto Put>
/// An enumeration property, written by member name (see PUBLISH_ENUM).
TPropInfo Enum(std::string_view name) {
  using E = typename detail::FirstArg<decltype(Put)>::Type;
  return detail::Ordinal<Get, Put>(name, TPropKind::Enum, &EnumTypeInfo<E>());
}

/// A set stored as a bit mask; bit i is member i of the element enumeration Elem.
template <auto Get, auto Put, class Elem>
TPropInfo Set(std::string_view name) {
  return detail::Ordinal<Get, Put>(name, TPropKind::Set, &EnumTypeInfo<Elem>());
}

template <auto Get, auto Put>
/// A String property (UTF-8 std::string).
TPropInfo String(std::string_view name) {
  TPropInfo p;
  p.Name = name;
  p.Kind = TPropKind::String;
  p.GetString = [](const TObject& o) -> std::string { return detail::Read<Get>(o); };
  p.SetString = [](TObject& o, const std::string& v) { detail::Write<Put>(o, v); };
  return p;
}

/// An owned subobject. The setter takes `const TPersistent*` and copies.
template <auto Get, auto Put>
TPropInfo Object(std::string_view name) {
  using T = std::remove_pointer_t<typename detail::Member<decltype(Get)>::Result>;
  TPropInfo p;
  p.Name = name;
  p.Kind = TPropKind::Object;
  p.ValueClass = &T::StaticClass;
  p.GetObject = [](const TObject& o) -> TPersistent* { return detail::Read<Get>(o); };
  p.SetObject = [](TObject& o, TPersistent* v) { detail::Write<Put>(o, v); };
  return p;
}

/// A reference to a component of class T (or derived), stored by name.
template <auto Get, auto Put>
TPropInfo Component(std::string_view name) {
  using Ptr = typename detail::FirstArg<decltype(Put)>::Type;
  using T = std::remove_cv_t<std::remove_pointer_t<Ptr>>;
  TPropInfo p;
  p.Name = name;
  p.Kind = TPropKind::Component;
  p.ValueClass = &T::StaticClass;
  p.GetObject = [](const TObject& o) -> TPersistent* { return detail::Read<Get>(o); };
  p.SetObject = [](TObject& o, TPersistent* v) { detail::Write<Put>(o, dynamic_cast<Ptr>(v)); };
  return p;
}

template <auto Get, auto Put>
/// An event, written as the name of the root's published method it is bound to.
TPropInfo Event(std::string_view name) {
  using E = std::remove_cvref_t<typename detail::Member<decltype(Get)>::Result>;
  TPropInfo p;
  p.Name = name;
  p.Kind = TPropKind::Event;
  p.EventType = EventTypeOf<typename detail::EventArgs<E>::Event>();
  p.GetMethod = [](const TObject& o) -> TMethod { return detail::Read<Get>(o).Method(); };
  p.SetMethod = [](TObject& o, TMethod m) { detail::Write<Put>(o, E::FromMethod(m)); };
  return p;
}

/// A published method that events in a description can name.
template <auto M>
TMethodInfo Method(std::string_view name) {
  using Info = detail::MethodEvent<decltype(M)>;
  using E = typename Info::Event;
  TMethodInfo m;
  m.Name = name;
  m.Code = E::template Bind<M>(static_cast<typename Info::Class*>(nullptr)).Method().Code;
  m.EventType = EventTypeOf<E>();
  return m;
}

}  // namespace published
