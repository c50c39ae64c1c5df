// The classes descriptions can name, and what their construction needs.
#pragma once

#include <memory>

// Registers every component class linked into the tool, and sets up what
// constructing them needs (an application object for windowed controls).
// Keep the returned object alive while components exist.
std::shared_ptr<void> PrepareKnownClasses(int& argc, char** argv);
