/// @file
/// The neutral form of a component description: objects holding named values
/// and nested objects, independent of the encoding and of the classes named.
///
/// Both encodings parse into this tree (or hand it on element by element, see
/// DescriptionSink.h) and are written from it, so conversion between them needs
/// no component classes, and every value keeps the place in the input it came
/// from for error messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/model/Export.h"

/// A place in an input: line and column (from 1) of a text, or a byte offset of binary data.
struct OGL_EXPORT TSourcePos {
  /// Whether the place is in a text (line and column) or in binary data (offset).
  bool IsText = false;
  /// The line, from 1, in a text.
  int Line = 0;
  /// The column, from 1, in a text.
  int Column = 0;
  /// The byte offset in binary data.
  std::size_t Offset = 0;

  /// The place at `line` and `column` of a text.
  static TSourcePos InText(int line, int column) { return {true, line, column, 0}; }
  /// The place at byte `offset` of binary data.
  static TSourcePos InBinary(std::size_t offset) { return {false, 0, 0, offset}; }
  std::string ToString() const;  ///< "12:5" or "offset 130"
};

/// One stored value: an integer, a float, a string, an identifier or a set.
struct OGL_EXPORT TStoredValue {
  /// Which of the value's fields holds it.
  enum class Kind {
    Integer,  ///< 64-bit signed
    Float,    ///< extended precision
    String,   ///< UTF-8
    Ident,    ///< enumeration member, Boolean, colour or constant name, component or method name
    Set,      ///< list of member names
  };
  /// What the value is.
  Kind ValueKind = Kind::Integer;
  /// An Integer value.
  std::int64_t Int = 0;
  /// A Float value.
  long double Real = 0;
  std::string Text;                  ///< String and Ident
  std::vector<std::string> Members;  ///< Set

  /// An Integer value `v`.
  static TStoredValue Integer(std::int64_t v);
  /// A Float value `v`.
  static TStoredValue Float(long double v);
  /// A String value `v`.
  static TStoredValue String(std::string v);
  /// An Ident value `v`.
  static TStoredValue Ident(std::string v);
  /// A Set value of `members`.
  static TStoredValue Set(std::vector<std::string> members);
};

/// A named value of a stored object, with its place in the input.
struct OGL_EXPORT TStoredEntry {
  std::string Name;  ///< dotted for subobject values ("Fog.Color.Color")
  /// The value.
  TStoredValue Value;
  /// Where the value stands in the input.
  TSourcePos Pos;
};

/// A stored object: its class, name, values and nested objects, with its place in the input.
struct OGL_EXPORT TStoredObject {
  /// The class the object is of.
  std::string ClassName;
  std::string Name;  ///< may be empty
  /// Its values, in order.
  std::vector<TStoredEntry> Entries;
  /// The objects nested in it, in order.
  std::vector<TStoredObject> Children;
  /// Where the object starts in the input.
  TSourcePos Pos;
};

/// Limits that keep hostile input from exhausting the stack or memory.
namespace description_limits {
inline constexpr int kMaxDepth = 32;                 ///< nesting of objects
inline constexpr std::size_t kMaxIdent = 255;        ///< class, object, value and member names
inline constexpr std::size_t kMaxString = 1u << 20;  ///< bytes of one string value
/// Members of one set value.
inline constexpr std::size_t kMaxSetMembers = 64;
inline constexpr std::size_t kMaxObjects = 4096;  ///< objects in one description
///@{
/// A description is accepted when its text form, as the writer would write it,
/// takes at most kMaxText bytes (counted alike for both encodings, see
/// TDescriptionBudget), so that either encoding converts into the other. Text
/// input is at most that; the binary form of such a description at most 1.3
/// times that (a float takes 13 bytes, its shortest text line 10).
inline constexpr std::size_t kMaxText = 64u << 20;
inline constexpr std::size_t kMaxBinary = 2 * kMaxText;
///@}
inline constexpr std::size_t kMaxInput = kMaxBinary;  ///< either encoding
}  // namespace description_limits

/// A name as both encodings accept it: a letter or underscore, then letters, digits, underscores.
OGL_EXPORT bool IsIdent(std::string_view text);
/// The identifiers that the text form reads as floats (INF, NAN, any case).
OGL_EXPORT bool IsFloatWord(std::string_view text);
///@{
/// A component name: an identifier that a reference to it cannot mistake for a float.
inline bool IsComponentName(std::string_view text) { return IsIdent(text) && !IsFloatWord(text); }
inline bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
inline bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
///@}
/// A value name: identifiers joined by points ("Fog.Color.Color").
OGL_EXPORT bool IsDottedName(std::string_view text);
