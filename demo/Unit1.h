// The main window of the demonstration: an OpenGL view of two triangles, its
// camera, three scroll bars that move the camera and the scene, and labels
// that show the bars' values.
#pragma once

#include <string_view>

#include "platform/forms/Form.h"

class TOGLView;
class TOGLCamera;
class TScrollBar;
class TLabel;

class TForm1 : public TForm {
  DECLARE_CLASS_INFO(TForm1)

 public:
  // Builds the window and its components from the built-in description.
  explicit TForm1(TComponent* owner);

  // The form's components, bound by name once the description is read.
  TOGLView* Tela3D = nullptr;
  TOGLCamera* Cam = nullptr;
  TScrollBar* ScrollCamZ = nullptr;
  TScrollBar* DeslocX = nullptr;
  TScrollBar* RotY = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* LblDeslocX = nullptr;
  TLabel* LblRotY = nullptr;

  // Published handlers, bound by the description's event entries.
  void Tela3DPaint(TObject* sender);
  void ScrollCamZChange(TObject* sender);
  void DeslocXChange(TObject* sender);
  void RotYChange(TObject* sender);
};

// The program's main window, set by the application before the window is built.
extern TForm1* Form1;

// The description the window is built from.
extern const std::string_view kUnit1Description;
