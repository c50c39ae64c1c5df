/// @file
/// TObject: the root of the class tree, with run-time class information.
#pragma once

#include <string_view>

#include "platform/model/ClassInfo.h"
#include "platform/model/Export.h"

/// The root of the class tree: every object knows its class at run time.
class OGL_EXPORT TObject {
 public:
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  /// The class information of the class itself.
  static const TClassInfo& StaticClass();
  /// The class information of the object's own (most derived) class.
  virtual const TClassInfo& ClassType() const { return StaticClass(); }

  /// The name of the object's class.
  std::string_view ClassName() const { return ClassType().Name(); }
  /// Whether the object's class is `info` or derives from it.
  bool InheritsFrom(const TClassInfo& info) const { return ClassType().InheritsFrom(info); }

 protected:
  TObject() = default;
};
