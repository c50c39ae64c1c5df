/// @file
/// TPersistent: an object that can be copied from another and stored in descriptions.
#pragma once

#include "platform/model/Export.h"
#include "platform/model/Filer.h"
#include "platform/model/Object.h"

/// An object that copies settings from another and keeps its values in descriptions.
class OGL_EXPORT TPersistent : public TObject {
  DECLARE_CLASS_INFO(TPersistent)

 public:
  /// Copy-to: asked by CopySettings when the target does not know the source.
  /// The base raises EConvertError ("Cannot assign a TX to a TY").
  virtual void CopyTo(TPersistent* dest) const;

  /// The stored-form hook: register values beyond the published properties.
  virtual void RegisterStoredValues(TFiler& filer);

  /// Copies the settings of `source` into this object. The base hands the copy
  /// to source->CopyTo(this) and raises EConvertError for an empty source.
  virtual void CopySettings(const TPersistent* source);

 protected:
  TPersistent() = default;
};
