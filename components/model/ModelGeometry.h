// A model read from its file and, if asked, made pickable: all the work of a
// load but the GL upload, so that it may run on any thread (an asynchronous
// load runs it off the GUI thread and hands the result to
// TOGLModelPrivate::Adopt on it).
#pragma once

#include <memory>
#include <string>

#include "components/model/ModelBvh.h"
#include "components/model/ModelLoad.h"

struct TModelGeometry {
  // Null when the read failed; the hierarchy refers to it, so it stays where it is.
  std::unique_ptr<TModelData> data;
  // Null unless asked for; built at the first pick otherwise.
  std::unique_ptr<TModelBvh> bvh;
  // "FILE: cannot read the model: REASON" when data is null.
  std::string error;
};

TModelGeometry ReadModelGeometry(const std::string& path, bool with_hierarchy, const TModelLoadOptions& options = {});
