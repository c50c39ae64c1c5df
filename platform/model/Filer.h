/// @file
/// The filer interface through which objects register stored values beyond their
/// published properties (RegisterStoredValues). The stored form's reader and
/// writer implement it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/model/Export.h"

/// What a registered value's reader callback reads from.
class OGL_EXPORT TValueReader {
 public:
  virtual long double ReadFloat() = 0;  ///< extended precision; integers are accepted
  /// An integer value.
  virtual std::int64_t ReadInteger() = 0;

 protected:
  ~TValueReader() = default;
};

/// What a registered value's writer callback writes to.
class OGL_EXPORT TValueWriter {
 public:
  virtual void WriteFloat(long double value) = 0;  ///< stored as a 10-byte extended value
  /// Writes an integer value.
  virtual void WriteInteger(std::int64_t value) = 0;

 protected:
  ~TValueWriter() = default;
};

/// Where an object registers the values it stores beyond its published properties.
class OGL_EXPORT TFiler {
 public:
  /// Reads a registered value.
  using ReadFn = std::function<void(TValueReader&)>;
  /// Writes a registered value.
  using WriteFn = std::function<void(TValueWriter&)>;

  /// Registers one named value. A writer writes it when hasData is true; a reader
  /// calls `read` when a description names it and no published property does.
  virtual void RegisterValue(std::string_view name, ReadFn read, WriteFn write, bool hasData) = 0;

 protected:
  ~TFiler() = default;
};
