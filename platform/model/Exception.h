/// @file
/// Exceptions carrying a message, as the class library raises them.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/model/Export.h"

/// Base of every error this project raises on purpose.
class OGL_EXPORT Exception : public std::runtime_error {
 public:
  /// An error saying `message`.
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  /// The message, as given.
  std::string Message() const { return what(); }
};

/// An operation that is not valid in the object's present state
/// (for example a control asked for a window without a parent window).
class OGL_EXPORT EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

/// A value that cannot be converted or assigned to the target.
class OGL_EXPORT EConvertError : public Exception {
 public:
  using Exception::Exception;
};
