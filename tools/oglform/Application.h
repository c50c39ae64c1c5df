// What constructing the components of a description needs.
#pragma once

#include <memory>

// An application object for windowed controls; without a display their
// windows stay off screen. Keep the returned object alive while components exist.
std::shared_ptr<void> PrepareApplication(int& argc, char** argv);
