// The one error that ends the reading of a malformed description.
#pragma once

#include <string>

#include "platform/model/Exception.h"
#include "platform/model/Export.h"
#include "platform/storedform/Description.h"

// Message: "<position>: <problem>", for example
// "14:5: Error reading Tela3D.Foo: Property Foo does not exist".
class OGL_EXPORT EReadError : public Exception {
 public:
  EReadError(const TSourcePos& pos, const std::string& problem)
      : Exception(pos.ToString() + ": " + problem), pos_(pos), problem_(problem) {}

  const TSourcePos& Position() const { return pos_; }
  const std::string& Problem() const { return problem_; }

 private:
  TSourcePos pos_;
  std::string problem_;
};
