/// @file
/// TApplication: the application object. It starts the GUI toolkit, owns the
/// forms, shows the main form and runs the message loop until that form closes.
///
///   TApplication application;        // also reachable as ::Application
///   Application->Initialize();
///   Application->CreateForm(Form1);  // the first form created is the main form
///   Application->Run();
///   // leaving the scope destroys the forms, then the toolkit
#pragma once

#include <memory>
#include <new>
#include <string>

#include "platform/model/Component.h"
#include "platform/model/Export.h"

class QApplication;
class TForm;

/// The application object: starts the GUI toolkit, creates the forms, runs the message loop.
class OGL_EXPORT TApplication : public TComponent {
  DECLARE_CLASS_INFO(TApplication)

 public:
  ///@{
  /// `programName` is only what the toolkit shows as the program's name (when
  /// empty, the executable's own); the program reads no command line.
  explicit TApplication(TComponent* owner = nullptr, std::string programName = {});
  ~TApplication() override;
  ///@}

  /// Starts the GUI toolkit unless the process already runs one (tests do).
  void Initialize();

  /// Creates a form of class T owned by the application and stores it in
  /// `reference` before the form's construction runs, so that code run while
  /// the form is built already sees it. The first form created is the main form.
  template <class T>
  void CreateForm(T*& reference);

  /// Shows the main form and processes messages until it is closed. Returns at
  /// once without a main form.
  void Run();
  /// Ends the message loop; Run returns once the current message is handled.
  void Terminate();

  /// The first form created; nullptr before.
  TForm* MainForm() const { return main_form_; }

  void Notification(TComponent* component, TOperation operation) override;

 private:
  void FormCreated(TForm* form);
  void MainFormClosed(TObject* sender);

  std::string program_name_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> toolkit_;
  TForm* main_form_ = nullptr;
  bool running_ = false;
};

/// The one application object of the process, while it exists.
extern OGL_EXPORT TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& reference) {
  void* storage = ::operator new(sizeof(T));
  reference = static_cast<T*>(storage);
  try {
    reference = new (storage) T(this);
  } catch (...) {
    reference = nullptr;
    ::operator delete(storage);
    throw;
  }
  FormCreated(reference);
}
