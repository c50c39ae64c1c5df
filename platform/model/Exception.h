// Exceptions carrying a message, as the class library raises them.
#pragma once

#include <stdexcept>
#include <string>

// Base of every error this project raises on purpose.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// An operation that is not valid in the object's present state
// (for example a control asked for a window without a parent window).
class EInvalidOperation : public Exception {
 public:
  using Exception::Exception;
};

// A value that cannot be converted or assigned to the target.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};
