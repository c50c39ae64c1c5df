// What constructing the components of a description needs.
#pragma once

#include <memory>

// An application object for windowed controls, on the display the
// environment names; without one their windows stay off screen. Keep the
// returned object alive while components exist.
std::shared_ptr<void> PrepareApplication(int& argc, char** argv);

// The same for a command that shows nothing: Qt's offscreen platform with no
// display behind it, whatever the environment names, so that reading a form
// never reaches the user's screen (its views get no GL context, and need none).
std::shared_ptr<void> PrepareOffscreenApplication(int& argc, char** argv);
