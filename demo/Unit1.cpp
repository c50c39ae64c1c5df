/*
 * Connects three scroll bars to an OpenGL scene of two triangles. The bars' change handlers update
 * a caption and ask the view for a repaint; they draw nothing themselves. ScrollCamZ's value is
 * pushed into the camera as it changes, while DeslocX and RotY are read back from their bars
 * during each paint, so those bars hold the scene's only copy of shift and angle.
 */
#include "demo/Unit1.h"

#include <GL/gl.h>

#include "components/OGLCam.h"
#include "components/OGLView.h"
#include "platform/forms/Label.h"
#include "platform/forms/ScrollBar.h"
#include "platform/model/Published.h"
#include "platform/model/Text.h"

DEFINE_CLASS_INFO(TForm1, TForm, TProperties{},
                  TMethods{
                      published::Method<&TForm1::Tela3DPaint>("Tela3DPaint"),
                      published::Method<&TForm1::ScrollCamZChange>("ScrollCamZChange"),
                      published::Method<&TForm1::DeslocXChange>("DeslocXChange"),
                      published::Method<&TForm1::RotYChange>("RotYChange"),
                  })

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  // The handlers use these pointers without a null check, so the names here must match the
  // description's.
  ReadDescription(kUnit1Description, {
                                         FormField(Tela3D, "Tela3D"),
                                         FormField(Cam, "Cam"),
                                         FormField(ScrollCamZ, "ScrollCamZ"),
                                         FormField(DeslocX, "DeslocX"),
                                         FormField(RotY, "RotY"),
                                         FormField(Label1, "Label1"),
                                         FormField(Label2, "Label2"),
                                         FormField(LblDeslocX, "LblDeslocX"),
                                         FormField(LblRotY, "LblRotY"),
                                     });
}

// The scene: turned about its own Y axis first, then shifted along X, on top
// of the camera transform the view has loaded for this frame.
void TForm1::Tela3DPaint(TObject* /*sender*/) {
  // OpenGL applies the later call to the vertices first. With DeslocX 2 and RotY 90, vertex (1,
  // -1, 0) turns to (0, -1, -1), then shifts to (2, -1, -1); swapped calls would swing it round to
  // (0, -1, -3).
  glTranslatef(static_cast<float>(DeslocX->Position()), 0.0f, 0.0f);
  glRotatef(static_cast<float>(RotY->Position()), 0.0f, 1.0f, 0.0f);
  glBegin(GL_TRIANGLES);
  glColor3f(1.0f, 1.0f, 0.0f);
  glVertex3f(-1.0f, -1.0f, 0.0f);
  glVertex3f(0.0f, 1.0f, 0.0f);
  glVertex3f(1.0f, -1.0f, 0.0f);
  // This triangle runs from z -0.5 to 0.5 and cuts the first one's plane at y = 0.45.
  glColor3f(0.5f, 0.0f, 0.0f);
  glVertex3f(-1.5f, 0.2f, -0.5f);
  glVertex3f(0.3f, 0.7f, 0.5f);
  glVertex3f(1.5f, 0.2f, -0.5f);
  glEnd();
}

void TForm1::ScrollCamZChange(TObject* /*sender*/) {
  Cam->Position()->PutZ(static_cast<float>(ScrollCamZ->Position()));
  Label2->SetCaption(IntToStr(ScrollCamZ->Position()));
  Tela3D->InvalidateView();
}

void TForm1::DeslocXChange(TObject* /*sender*/) {
  LblDeslocX->SetCaption("DeslocX = " + IntToStr(DeslocX->Position()));
  Tela3D->InvalidateView();
}

void TForm1::RotYChange(TObject* /*sender*/) {
  LblRotY->SetCaption("Rot Y = " + IntToStr(RotY->Position()));
  Tela3D->InvalidateView();
}
