// What a command of the tool needs of the GUI toolkit, and its start.
#pragma once

#include <memory>

class QApplication;

// What a command needs before it runs.
enum class TNeeds {
  Nothing,       // works on the encodings alone
  OffscreenGui,  // makes components, whose windows stay off screen
  Display,       // draws on the display the environment names, else with none
};

// The application object for `needs` (none for Nothing); keep it while
// components exist. OffscreenGui is Qt's offscreen platform with no display
// behind it, whatever the environment names, so that reading a form never
// reaches the user's screen (its views get no GL context, and need none).
// Display first checks that the display opens: when none does, it is the
// offscreen platform again, its views drawing through Mesa's surfaceless EGL
// (platform/gl/Surfaceless.h); where that cannot start either, an Exception
// says which display did not open, how to give one, and why EGL did not start.
std::unique_ptr<QApplication> PrepareApplication(TNeeds needs, int& argc, char** argv);
