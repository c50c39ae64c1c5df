/// @file
/// Run-time class information: class names, published properties and published methods.
///
/// Every class that takes part in the stored form declares DECLARE_CLASS_INFO in
/// its body and DEFINE_CLASS_INFO next to its definition. The published
/// properties are listed there, one line each, in declaration order; a class's
/// full list is its base class's list followed by its own. Readers and writers of
/// descriptions walk these tables; they never need to know the classes.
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

/// The kind of a published property's value, which says how it is stored.
enum class TPropKind {
  Float,      ///< Single
  Integer,    ///< 32-bit signed
  Color,      ///< TColor
  Boolean,    ///< False / True
  Enum,       ///< ordinal with member names
  Set,        ///< bit set over an enumeration's members
  String,     ///< UTF-8 text
  Object,     ///< owned subobject: its values are stored under "Name."
  Component,  ///< reference to another component, stored as its name
  Event,      ///< bound method, stored as the method's name
};

/// Member names of an enumeration (ordinal = index) or of a set's elements (bit = index).
struct OGL_EXPORT TEnumInfo {
  /// The enumeration's type name.
  std::string_view TypeName;
  /// The member names, by ordinal or bit.
  std::vector<std::string_view> Names;
};

/// Identifiers that name some integer values of a property type (clTeal, DEFAULT_CHARSET).
using TIntIdents = std::vector<std::pair<std::int64_t, std::string_view>>;

/// Identifies an event's signature so that methods bind only to events of their shape.
using TEventTypeId = const void*;

/// A published property: its name, kind and accessors, default and stored condition.
struct OGL_EXPORT TPropInfo {
  /// The property's name in descriptions.
  std::string_view Name;
  /// What kind of value it holds.
  TPropKind Kind = TPropKind::Integer;
  const TEnumInfo* Enum = nullptr;              ///< Enum and Set
  const TClassInfo& (*ValueClass)() = nullptr;  ///< Object and Component
  TEventTypeId EventType = nullptr;             ///< Event
  const TIntIdents* Idents = nullptr;           ///< Integer: named values (Color kind uses the colour table)

  ///@{
  /// Accessors: read returns the field, write goes through the class's write accessor.
  float (*GetFloat)(const TObject&) = nullptr;
  void (*SetFloat)(TObject&, float) = nullptr;
  ///@}
  std::int64_t (*GetOrdinal)(const TObject&) = nullptr;  ///< Integer, Color, Boolean, Enum, Set
  /// Writes an ordinal value through the class's write accessor.
  void (*SetOrdinal)(TObject&, std::int64_t) = nullptr;
  /// Reads a String property.
  std::string (*GetString)(const TObject&) = nullptr;
  /// Writes a String property through the class's write accessor.
  void (*SetString)(TObject&, const std::string&) = nullptr;
  TPersistent* (*GetObject)(const TObject&) = nullptr;  ///< Object and Component
  void (*SetObject)(TObject&, TPersistent*) = nullptr;  ///< Object: copies; Component: stores the reference
  /// Reads an Event property: the bound method.
  TMethod (*GetMethod)(const TObject&) = nullptr;
  /// Binds an Event property to a method.
  void (*SetMethod)(TObject&, TMethod) = nullptr;

  /// The declared default of an ordinal property; none means "always written".
  std::optional<std::int64_t> DefaultValue;
  /// The stored condition; empty means always true.
  bool (*StoredIf)(const TObject&) = nullptr;

  /// Declares the default of an ordinal property (a value equal to it is not written).
  TPropInfo Default(std::int64_t value) && {
    DefaultValue = value;
    return std::move(*this);
  }
  /// Declares when the property is written: only where `condition` holds.
  TPropInfo Stored(bool (*condition)(const TObject&)) && {
    StoredIf = condition;
    return std::move(*this);
  }
  /// Names some integer values of the property (written and read by name).
  TPropInfo WithIdents(const TIntIdents* idents) && {
    Idents = idents;
    return std::move(*this);
  }
  /// Whether the property of `obj` is written at all.
  bool IsStored(const TObject& obj) const { return StoredIf == nullptr || StoredIf(obj); }
};

/// A published method: what an event entry in a description names.
struct OGL_EXPORT TMethodInfo {
  /// The method's name in descriptions.
  std::string_view Name;
  /// The method, type-erased.
  void (*Code)() = nullptr;
  /// The event signature the method fits.
  TEventTypeId EventType = nullptr;
};

/// The published properties of one class, in declaration order.
using TProperties = std::vector<TPropInfo>;
/// The published methods of one class.
using TMethods = std::vector<TMethodInfo>;

/// A class's run-time information: its name, parent, published properties and methods, and constructor.
class OGL_EXPORT TClassInfo {
 public:
  /// Makes a component of the class, owned by `owner`.
  using Constructor = TComponent* (*)(TComponent* owner);

  /// Describes the class `name` below `parent` (none for the root).
  TClassInfo(std::string_view name, const TClassInfo* parent, TProperties properties, TMethods methods,
             Constructor constructor);
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  template <class T, class Base>
  /// The information of `T`, derived from `Base`, with a constructor when `T` is a component.
  static TClassInfo Make(std::string_view name, TProperties properties = {}, TMethods methods = {});

  /// The class's name ("TOGLView").
  std::string_view Name() const { return name_; }
  /// The base class's information; nullptr for the root.
  const TClassInfo* Parent() const { return parent_; }
  /// Whether the class is `other` or derives from it.
  bool InheritsFrom(const TClassInfo& other) const;

  /// Every published property, base classes first, then declaration order.
  std::span<const TPropInfo* const> Properties() const { return all_properties_; }
  /// Case-insensitive lookup among all published properties.
  const TPropInfo* FindProperty(std::string_view name) const;

  ///@{
  /// Published methods of this class and its bases (case-insensitive by name).
  const TMethodInfo* FindMethod(std::string_view name) const;
  const TMethodInfo* FindMethod(TMethod method) const;
  ///@}

  ///@{
  /// The virtual constructor of a component class; empty for other classes.
  bool CanConstruct() const { return constructor_ != nullptr; }
  TComponent* Construct(TComponent* owner) const;
  ///@}

 private:
  std::string_view name_;
  const TClassInfo* parent_;
  TProperties own_properties_;
  TMethods own_methods_;
  std::vector<const TPropInfo*> all_properties_;
  Constructor constructor_;
};

/// Registry of classes by name, for creating components named in descriptions.
OGL_EXPORT void RegisterClass(const TClassInfo& info);
OGL_EXPORT const TClassInfo* FindClass(std::string_view name);  ///< case-insensitive; nullptr when unknown

/// Declares the class information of `T` in its body: StaticClass() and ClassType().
#define DECLARE_CLASS_INFO(T)             \
 public:                                  \
  static const TClassInfo& StaticClass(); \
  const TClassInfo& ClassType() const override { return StaticClass(); }

/// Defines the class information of `T`, derived from `Base`, and registers it:
/// DEFINE_CLASS_INFO(TMyClass, TBase, TProperties{...}[, TMethods{...}]).
#define DEFINE_CLASS_INFO(T, Base, ...)                                                      \
  const TClassInfo& T::StaticClass() {                                                       \
    static const TClassInfo info = TClassInfo::Make<T, Base>(#T __VA_OPT__(, ) __VA_ARGS__); \
    return info;                                                                             \
  }                                                                                          \
  [[maybe_unused]] static const bool T##_class_registered = (RegisterClass(T::StaticClass()), true);

#include "platform/model/ClassInfo.inl"
#include "platform/model/Export.h"
