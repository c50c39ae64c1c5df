#include "platform/forms/Application.h"

#include <QApplication>
#include <cerrno>  // program_invocation_short_name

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

void TApplication::Initialize() {
  if (QCoreApplication::instance() == nullptr) toolkit_ = std::make_unique<QApplication>(argc_, argv_);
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
