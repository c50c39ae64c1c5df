/*
 * Runs a file load and moves the outcome to the heap.
 */
#include "components/model/ModelGeometry.h"

TModelGeometry ReadModelGeometry(const std::string& path, bool with_hierarchy, const TModelLoadOptions& options) {
  TModelLoadResult result = LoadModelFile(path, options);
  TModelGeometry geometry;
  if (!result.model) {
    geometry.error = ModelLoadMessage(path, result.reason);
    return geometry;
  }
  geometry.data = std::make_unique<TModelData>(std::move(*result.model));
  // Built from the heap copy, whose address later moves of the result leave unchanged.
  if (with_hierarchy) geometry.bvh = std::make_unique<TModelBvh>(*geometry.data);
  return geometry;
}
