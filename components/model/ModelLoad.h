// Loading one model file: the checks that keep outside input harmless, and
// the importer run in a process of its own (oglmodel-import, ImportMain.cpp)
// whose crash, exhaustion or hang is one more reason a file cannot be read.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "components/model/ModelData.h"

struct TModelLoadOptions {
  // Polled while the importer runs; when it turns true the importer is
  // killed and the load fails.
  const std::atomic<bool>* cancel = nullptr;
  // Told the fraction of the model received, from 0 to 1, on the loading thread.
  std::function<void(double)> progress;
};

struct TModelLoadResult {
  std::optional<TModelData> model;
  // Why there is no model, without the file's name (see ModelLoadMessage).
  std::string reason;
};

// The largest file a model is read from.
inline constexpr std::uint64_t kMaxModelFileBytes = 4ull << 30;
// The model a file may turn into, in bytes per byte of file beyond a small
// allowance: triangulated polygons and split vertices grow, but boundedly.
inline constexpr std::uint64_t kModelBytesPerFileByte = 64;

// Reads `path`, a regular file, into a checked model (ModelDataProblem) with
// its bounds. Blocks until the importer is done, has failed or was killed.
TModelLoadResult LoadModelFile(const std::string& path, const TModelLoadOptions& options = {});

// The one line a failed load reports: "FILE: cannot read the model: REASON".
std::string ModelLoadMessage(const std::string& path, const std::string& reason);

// The importer program: $OGL_MODEL_IMPORTER when set, else the one installed
// beside the library (or beside a program that links it statically).
std::string ModelImporterPath();
