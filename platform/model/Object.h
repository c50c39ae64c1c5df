// TObject: the root of the class tree, with run-time class information.
#pragma once

#include <string_view>

#include "platform/model/ClassInfo.h"
#include "platform/model/Export.h"

class OGL_EXPORT TObject {
 public:
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  static const TClassInfo& StaticClass();
  virtual const TClassInfo& ClassType() const { return StaticClass(); }

  std::string_view ClassName() const { return ClassType().Name(); }
  bool InheritsFrom(const TClassInfo& info) const { return ClassType().InheritsFrom(info); }

 protected:
  TObject() = default;
};
