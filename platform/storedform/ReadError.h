/// @file
/// The one error that ends the reading of a malformed description.
#pragma once

#include <string>

#include "platform/model/Exception.h"
#include "platform/model/Export.h"
#include "platform/storedform/Description.h"

/// What went wrong, for a program to match; the message is for people and may
/// be reworded. The same cause has the same code in either encoding. New codes
/// go at the end, so that the numbers of the others stay.
///
/// @verbatim
/// Code                Message (the problem, after "<position>: ")       Meaning
/// ------------------  ------------------------------------------------  ---------------------------------------------
///  The encodings
/// Syntax              Expected <what> but found <token>                 a token (text) or tag (binary) that the
///                     Expected a string after '+'                       grammar does not allow there
///                     Values must come before the objects inside
///                     Unterminated string                               a string that a line end cuts
///                     Invalid value tag <n>
/// Truncated           Expected <what> but found end of file             the input ends before the description does
///                     Unterminated string
///                     Unexpected end of data
/// TrailingData        Expected end of description                       more after the root object's end
///                     Data after the end of the description
/// InvalidCharacter    Invalid character '<c>' | #<n>                    a byte no token starts with
///                     Invalid character code                            #<n> that is no Unicode scalar value
/// InvalidUtf8         String is not valid UTF-8
/// InvalidNumber       Invalid number                                    a number run into a letter or a point
///                     Invalid floating-point number <text>
///                     Invalid hexadecimal number                        no digits, or past the largest 64-bit integer
///                     Invalid extended float                            ten bytes no x87 operation produces
/// InvalidName         Invalid component name '<name>'                   a name a reference would read as a float,
///                     Invalid class name | object name | value name     or not an identifier
///                       | identifier | set member
///                     Invalid identifier <name>
/// MissingSignature    Not a binary description (signature missing)
/// UnsupportedVersion  Binary description version <n> is not supported (only version 1 is)
///  The limits (description_limits)
/// TooLarge            Description too large                             the input, or the text it stands for
/// TooDeep             Objects nested too deeply
/// TooMany             Too many objects | Too many set members
/// TooLong             Identifier too long | Value name too long
///                     String too long
///  Reading into components; a value's problem follows "Error reading <owner>.<value>: "
/// UnknownClass        Class <class> not found: it is not registered (...)
/// NotAComponentClass  Class <class> is not a component class            registered, but not a component one can make
/// WrongRootClass      Cannot read a <class> into a <root class>         the root object's class is not the root's
/// CreationFailed      Error creating <class>: <its message>             the component's constructor refused
/// DuplicateName       A component named <name> already exists           in the heading or set through Name
/// UnknownProperty     Property <value> does not exist                   no published property nor registered value
///                     Property <subobject> holds no object
/// TypeMismatch        Invalid property value: expected <kind>, found <kind>
///                     Invalid property value: <p> is an object; its values are named <p>.<value>
///                     Invalid property value: <c> is a <class>, not a <class>
///                     Read past the stored value                        a registered value read more than it stored
/// InvalidValue        Invalid property value <ident>                    no member, constant or colour of that name
///                     Invalid colour <ident>
///                     Invalid set member <ident>
///                     Invalid property value                            a kind of property nothing stores
/// OutOfRange          Integer out of range: <n>                         past 64 bits in text, past 32 in a property
///                     Colour out of range: <n>
/// UnknownMethod       Method <m> not found in <root class>
/// MethodMismatch      Method <m> does not fit event <event>
/// UnknownComponent    Component <name> not found                        a reference to no component of the root
/// ValueRefused        <the component's message>                         a property's write accessor refused the value
/// @endverbatim
enum class TReadErrorCode {
  Syntax,
  Truncated,
  TrailingData,
  InvalidCharacter,
  InvalidUtf8,
  InvalidNumber,
  InvalidName,
  MissingSignature,
  UnsupportedVersion,
  TooLarge,
  TooDeep,
  TooMany,
  TooLong,
  UnknownClass,
  NotAComponentClass,
  WrongRootClass,
  CreationFailed,
  DuplicateName,
  UnknownProperty,
  TypeMismatch,
  InvalidValue,
  OutOfRange,
  UnknownMethod,
  MethodMismatch,
  UnknownComponent,
  ValueRefused,
};

/// Message: "<position>: <problem>", for example
/// "14:5: Error reading Tela3D.Foo: Property Foo does not exist".
class OGL_EXPORT EReadError : public Exception {
 public:
  /// The error `code` at `pos`, saying `problem`.
  EReadError(TReadErrorCode code, const TSourcePos& pos, const std::string& problem)
      : Exception(pos.ToString() + ": " + problem), code_(code), pos_(pos), problem_(problem) {}

  /// What went wrong, for a program to match.
  TReadErrorCode Code() const { return code_; }
  /// Where reading stopped.
  const TSourcePos& Position() const { return pos_; }
  /// The message without the position.
  const std::string& Problem() const { return problem_; }

 private:
  TReadErrorCode code_;
  TSourcePos pos_;
  std::string problem_;
};
