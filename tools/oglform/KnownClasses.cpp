#include "tools/oglform/KnownClasses.h"

#include <cstdlib>

#include "components/OGLCam.h"
#include "components/OGLClass.h"
#ifdef OGLFORM_WITH_VIEW
#include "components/OGLView.h"
#endif
#ifdef OGLFORM_WITH_FORMS
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"
#endif
#ifdef OGLFORM_WITH_DEMO
#include "demo/Unit1.h"
#endif
#ifdef OGLFORM_WITH_QT
#include <QApplication>
#endif

namespace {
// Class registration runs in the object file that defines the class; naming
// each class here makes the linker keep those files.
void NameEveryClass() {
  (void)TOGLComponent::StaticClass();
  (void)TOGLCamera::StaticClass();
#ifdef OGLFORM_WITH_VIEW
  (void)TOGLView::StaticClass();
#endif
#ifdef OGLFORM_WITH_FORMS
  (void)TForm::StaticClass();
  (void)TLabel::StaticClass();
  (void)TScrollBar::StaticClass();
#endif
#ifdef OGLFORM_WITH_DEMO
  (void)TForm1::StaticClass();
#endif
}
}  // namespace

std::shared_ptr<void> PrepareKnownClasses([[maybe_unused]] int& argc, [[maybe_unused]] char** argv) {
  NameEveryClass();
#ifdef OGLFORM_WITH_QT
  // Controls need an application object; without a display, windows stay off screen.
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return std::make_shared<QApplication>(argc, argv);
#else
  return nullptr;
#endif
}
