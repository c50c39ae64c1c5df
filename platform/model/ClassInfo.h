// Run-time class information: class names, published properties and published methods.
//
// Every class that takes part in the stored form declares DECLARE_CLASS_INFO in
// its body and DEFINE_CLASS_INFO next to its definition. The published
// properties are listed there, one line each, in declaration order; a class's
// full list is its base class's list followed by its own. Readers and writers of
// descriptions walk these tables; they never need to know the classes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/model/Event.h"

class TObject;
class TPersistent;
class TComponent;
class TClassInfo;

enum class TPropKind {
  Float,      // Single
  Integer,    // 32-bit signed
  Color,      // TColor
  Boolean,    // False / True
  Enum,       // ordinal with member names
  Set,        // bit set over an enumeration's members
  String,     // UTF-8 text
  Object,     // owned subobject: its values are stored under "Name."
  Component,  // reference to another component, stored as its name
  Event,      // bound method, stored as the method's name
};

// Member names of an enumeration (ordinal = index) or of a set's elements (bit = index).
struct OGL_EXPORT TEnumInfo {
  std::string_view TypeName;
  std::vector<std::string_view> Names;
};

// Identifiers that name some integer values of a property type (clTeal, DEFAULT_CHARSET).
using TIntIdents = std::vector<std::pair<std::int64_t, std::string_view>>;

// Identifies an event's signature so that methods bind only to events of their shape.
using TEventTypeId = const void*;

struct OGL_EXPORT TPropInfo {
  std::string_view Name;
  TPropKind Kind = TPropKind::Integer;
  const TEnumInfo* Enum = nullptr;              // Enum and Set
  const TClassInfo& (*ValueClass)() = nullptr;  // Object and Component
  TEventTypeId EventType = nullptr;             // Event
  const TIntIdents* Idents = nullptr;           // Integer: named values (Color kind uses the colour table)

  // Accessors: read returns the field, write goes through the class's write accessor.
  float (*GetFloat)(const TObject&) = nullptr;
  void (*SetFloat)(TObject&, float) = nullptr;
  std::int64_t (*GetOrdinal)(const TObject&) = nullptr;  // Integer, Color, Boolean, Enum, Set
  void (*SetOrdinal)(TObject&, std::int64_t) = nullptr;
  std::string (*GetString)(const TObject&) = nullptr;
  void (*SetString)(TObject&, const std::string&) = nullptr;
  TPersistent* (*GetObject)(const TObject&) = nullptr;  // Object and Component
  void (*SetObject)(TObject&, TPersistent*) = nullptr;  // Object: copies; Component: stores the reference
  TMethod (*GetMethod)(const TObject&) = nullptr;
  void (*SetMethod)(TObject&, TMethod) = nullptr;

  // The declared default of an ordinal property; none means "always written".
  std::optional<std::int64_t> DefaultValue;
  // The stored condition; empty means always true.
  bool (*StoredIf)(const TObject&) = nullptr;

  TPropInfo Default(std::int64_t value) && {
    DefaultValue = value;
    return std::move(*this);
  }
  TPropInfo Stored(bool (*condition)(const TObject&)) && {
    StoredIf = condition;
    return std::move(*this);
  }
  TPropInfo WithIdents(const TIntIdents* idents) && {
    Idents = idents;
    return std::move(*this);
  }
  bool IsStored(const TObject& obj) const { return StoredIf == nullptr || StoredIf(obj); }
};

// A published method: what an event entry in a description names.
struct OGL_EXPORT TMethodInfo {
  std::string_view Name;
  void (*Code)() = nullptr;
  TEventTypeId EventType = nullptr;
};

using TProperties = std::vector<TPropInfo>;
using TMethods = std::vector<TMethodInfo>;

class OGL_EXPORT TClassInfo {
 public:
  using Constructor = TComponent* (*)(TComponent* owner);

  TClassInfo(std::string_view name, const TClassInfo* parent, TProperties properties, TMethods methods,
             Constructor constructor);
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  template <class T, class Base>
  static TClassInfo Make(std::string_view name, TProperties properties = {}, TMethods methods = {});

  std::string_view Name() const { return name_; }
  const TClassInfo* Parent() const { return parent_; }
  bool InheritsFrom(const TClassInfo& other) const;

  // Every published property, base classes first, then declaration order.
  std::span<const TPropInfo* const> Properties() const { return all_properties_; }
  // Case-insensitive lookup among all published properties.
  const TPropInfo* FindProperty(std::string_view name) const;

  // Published methods of this class and its bases (case-insensitive by name).
  const TMethodInfo* FindMethod(std::string_view name) const;
  const TMethodInfo* FindMethod(TMethod method) const;

  // The virtual constructor of a component class; empty for other classes.
  bool CanConstruct() const { return constructor_ != nullptr; }
  TComponent* Construct(TComponent* owner) const;

 private:
  std::string_view name_;
  const TClassInfo* parent_;
  TProperties own_properties_;
  TMethods own_methods_;
  std::vector<const TPropInfo*> all_properties_;
  Constructor constructor_;
};

// Registry of classes by name, for creating components named in descriptions.
OGL_EXPORT void RegisterClass(const TClassInfo& info);
OGL_EXPORT const TClassInfo* FindClass(std::string_view name);  // case-insensitive; nullptr when unknown

#define DECLARE_CLASS_INFO(T)             \
 public:                                  \
  static const TClassInfo& StaticClass(); \
  const TClassInfo& ClassType() const override { return StaticClass(); }

// DEFINE_CLASS_INFO(TMyClass, TBase, TProperties{...}[, TMethods{...}])
#define DEFINE_CLASS_INFO(T, Base, ...)                                                      \
  const TClassInfo& T::StaticClass() {                                                       \
    static const TClassInfo info = TClassInfo::Make<T, Base>(#T __VA_OPT__(, ) __VA_ARGS__); \
    return info;                                                                             \
  }                                                                                          \
  [[maybe_unused]] static const bool T##_class_registered = (RegisterClass(T::StaticClass()), true);

#include "platform/model/ClassInfo.inl"
#include "platform/model/Export.h"
