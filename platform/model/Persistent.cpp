/*
 * Default copying between objects: CopySettings hands the work to the source's CopyTo, whose base
 * version refuses with EConvertError, so a copy succeeds only where a derived class overrides one
 * of the two.
 */
#include "platform/model/Persistent.h"

#include <string>

#include "platform/model/Exception.h"

DEFINE_CLASS_INFO(TPersistent, TObject)

namespace {
[[noreturn]] void CannotAssign(const TPersistent* source, const TPersistent& dest) {
  // Null is spelled nil because it has no class to ask.
  const std::string from = source ? std::string(source->ClassName()) : std::string("nil");
  throw EConvertError("Cannot assign a " + from + " to a " + std::string(dest.ClassName()));
}
}  // namespace

void TPersistent::CopyTo(TPersistent* dest) const {
  if (dest == nullptr) throw EConvertError("Cannot assign a " + std::string(ClassName()) + " to a nil");
  CannotAssign(this, *dest);
}

void TPersistent::RegisterStoredValues(TFiler&) {}

void TPersistent::CopySettings(const TPersistent* source) {
  if (source == nullptr) CannotAssign(nullptr, *this);
  source->CopyTo(this);
}
