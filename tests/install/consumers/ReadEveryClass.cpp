// A program built against the installed package that names none of its
// component classes in code reads a description naming them all, with no
// registration call: the package's target must bring every class. The
// program's own form class registers itself, and the description binds a
// scroll bar's event to the form's published method across the library's border.
//
//   read-every-class    exit 0 when every check holds; else print each failure, exit 1
#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/Form.h"
#include "platform/storedform/StoredForm.h"

class TConsumerForm : public TForm {
  DECLARE_CLASS_INFO(TConsumerForm)

 public:
  using TForm::TForm;
  void BarChange(TObject*) { ++changes; }
  int changes = 0;
};
DEFINE_CLASS_INFO(TConsumerForm, TForm, TProperties{},
                  TMethods{published::Method<&TConsumerForm::BarChange>("BarChange")})

// A component class of the program's own, as the README shows it.
class TTurntable : public TComponent {
  DECLARE_CLASS_INFO(TTurntable)

 public:
  using TComponent::TComponent;
  float Speed() const { return speed_; }
  void SetSpeed(float value) { speed_ = value; }
  bool Running() const { return running_; }
  void SetRunning(bool value) { running_ = value; }

 private:
  float speed_ = 1.0f;
  bool running_ = false;
};
DEFINE_CLASS_INFO(TTurntable, TComponent,
                  TProperties{published::Float<&TTurntable::Speed, &TTurntable::SetSpeed>("Speed"),
                              published::Bool<&TTurntable::Running, &TTurntable::SetRunning>("Running").Default(false)})

namespace {

constexpr std::string_view kDescription = R"(object Consumer: TConsumerForm
  Width = 320
  Height = 240
  object Scene: TOGLView
    Width = 200
    Height = 150
    BackgroundColor = clNavy
    Fog.Enabled = True
    Camera = Cam
  end
  object Bar: TScrollBar
    Top = 160
    Width = 200
    OnChange = BarChange
  end
  object Note: TLabel
    Top = 200
    Caption = 'read'
  end
  object Cam: TOGLCamera
    Position.Z = 6
  end
  object Hooks: TOGLComponent
  end
  object Path: TOGLCameraPath
    Camera = Cam
    Key0Time = 0.5
    Key0PositionZ = 6.0
  end
  object Table: TTurntable
    Speed = 2.5
    Running = True
  end
end
)";

int failures = 0;
void Expect(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "read-every-class: %s\n", what.c_str());
    ++failures;
  }
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  for (const char* name : {"TOGLComponent", "TOGLCamera", "TOGLView", "TForm", "TScrollBar", "TLabel", "TOGLFog",
                           "TOGLPosition", "TOGLCameraPath", "TConsumerForm", "TTurntable"}) {
    Expect(FindClass(name) != nullptr, std::string("class ") + name + " is not registered");
  }

  try {
    const std::unique_ptr<TComponent> root = ReadNewComponent(kDescription);
    auto* form = dynamic_cast<TConsumerForm*>(root.get());
    Expect(form != nullptr, "the root is not a TConsumerForm");
    for (const auto& [name, cls] :
         {std::pair{"Scene", "TOGLView"}, std::pair{"Bar", "TScrollBar"}, std::pair{"Note", "TLabel"},
          std::pair{"Cam", "TOGLCamera"}, std::pair{"Hooks", "TOGLComponent"}, std::pair{"Path", "TOGLCameraPath"},
          std::pair{"Table", "TTurntable"}}) {
      const TComponent* c = root->FindComponent(name);
      Expect(c && c->ClassName() == std::string_view(cls), std::string(name) + " is not a " + cls);
    }

    // Moving the bar through its published property runs the method the description bound.
    TComponent* bar = root->FindComponent("Bar");
    if (form && bar) {
      const TPropInfo* position = bar->ClassType().FindProperty("Position");
      position->SetOrdinal(*bar, 5);
      Expect(form->changes == 1, "OnChange = BarChange did not reach the form's method");
    }

    // What was read is written back, and reads again to the same description.
    const std::string text = WriteComponent(*root);
    const std::string binary = WriteComponent(*root, TDescriptionFormat::Binary);
    Expect(WriteComponent(*ReadNewComponent(binary)) == text, "the binary form does not read back the same");
    for (const char* value :
         {"BackgroundColor = clNavy", "Fog.Enabled = True", "Camera = Cam", "OnChange = BarChange", "Caption = 'read'",
          "Speed = 2.5", "Running = True", "Key0Time = 0.5", "Key0PositionZ = 6.0"}) {
      Expect(text.find(value) != std::string::npos, std::string("written form lacks ") + value + ":\n" + text);
    }
  } catch (const Exception& e) {
    Expect(false, e.what());
  }

  // An unknown class still fails with a line naming the fix.
  try {
    ReadNewComponent("object X: TNoSuchClass\nend\n");
    Expect(false, "an unknown class was read");
  } catch (const EReadError& e) {
    Expect(std::string_view(e.what()).find("not registered") != std::string_view::npos,
           std::string("unhelpful error: ") + e.what());
    Expect(e.Code() == TReadErrorCode::UnknownClass, std::string("wrong code for: ") + e.what());
  }
  return failures == 0 ? 0 : 1;
}
