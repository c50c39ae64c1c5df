#include "platform/forms/Application.h"

#include <QApplication>
#include <QScreen>
#include <QString>
#include <cerrno>  // program_invocation_short_name
#include <cstdio>

#include "platform/forms/Form.h"
#include "platform/model/Published.h"

DEFINE_CLASS_INFO(TApplication, TComponent)

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* owner, std::string programName)
    : TComponent(owner), program_name_(programName.empty() ? program_invocation_short_name : std::move(programName)) {
  argv_[0] = program_name_.data();
  Application = this;
}

TApplication::~TApplication() {
  BeginDestruction();
  // The forms go while the toolkit still exists, the last created first.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
  toolkit_.reset();
  if (Application == this) Application = nullptr;
}

namespace {

QtMessageHandler previous_handler = nullptr;

// What Qt says on every paint of a widget that its raster engine cannot draw.
bool IsWidgetPaintFailure(const QString& message) {
  return message.startsWith(QLatin1String("QPainter::")) || message.startsWith(QLatin1String("QWidget::paintEngine"));
}

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (previous_handler) {
    previous_handler(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

// Qt's raster engine draws no widget on a screen of 8 bits or fewer, and says
// so on every paint: thousands of lines. Said once, the rest is kept quiet.
void QuietWidgetPaintFailures(const std::string& program) {
  std::fprintf(stderr,
               "%s: this %d-bit screen cannot show Qt's widgets; only the OpenGL view is drawn. "
               "A screen of 16 bits or more shows them.\n",
               program.c_str(), QGuiApplication::primaryScreen()->depth());
  previous_handler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context,
                                               const QString& message) {
    if (type == QtWarningMsg && IsWidgetPaintFailure(message)) return;
    PassOn(type, context, message);
  });
}

}  // namespace

void TApplication::Initialize() {
  if (QCoreApplication::instance() != nullptr) return;
  toolkit_ = std::make_unique<QApplication>(argc_, argv_);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen && screen->depth() <= 8) QuietWidgetPaintFailures(program_name_);
}

void TApplication::Run() {
  if (main_form_ == nullptr) return;
  main_form_->Show();
  running_ = true;
  QApplication::exec();
  running_ = false;
}

void TApplication::Terminate() {
  if (running_) QCoreApplication::exit(0);
}

void TApplication::FormCreated(TForm* form) {
  if (main_form_ != nullptr) return;
  main_form_ = form;
  // Closing the main form ends the program; closing any other form does not.
  main_form_->OnWindowClosed = TNotifyEvent::Bind<&TApplication::MainFormClosed>(this);
}

void TApplication::MainFormClosed(TObject* /*sender*/) { Terminate(); }

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == TOperation::Remove && component == main_form_) main_form_ = nullptr;
}
