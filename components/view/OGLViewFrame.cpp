// The view's frame: bind, clear, camera, the render state from the settings,
// the axis cross, the light and material defaults, OnPaint, swap, unbind.
// The settings' GL values come from OGLViewGL.h.
#include <GL/gl.h>
#include <GL/glu.h>

#include <QWindow>
#include <cmath>
#include <optional>

#include "components/OGLView.h"
#include "components/view/OGLViewGL.h"

namespace {

std::array<float, 3> Rgb(TColor c) { return {GLColorChannel(c, 0), GLColorChannel(c, 8), GLColorChannel(c, 16)}; }

void EnableIf(GLenum capability, bool on) {
  if (on) {
    glEnable(capability);
  } else {
    glDisable(capability);
  }
}

}  // namespace

void TOGLView::PaintView() {
  if (IsDesigning() || !HasContext()) return;
  if (DefersToAnimation()) return;
  PrepareScene();
  swapped_ = false;
  RenderFrame();
  if (swapped_) FrameSwapped();
}

void TOGLView::RenderFrame() {
  if (!HasContext()) return;
  MakeCurrent(true);
  if (!IsCurrent()) {
    MakeCurrent(false);
    return;
  }
  // A picking frame draws no pixels: it leaves the buffers as they are.
  if (pick_) {
    BeginSelection();
  } else {
    glClear(GL_DEPTH_BUFFER_BIT);
    const TRGB background = Rgb(background_color_);
    glClearColor(background[0], background[1], background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (!pick_) frame_camera_.valid = false;  // ApplyCamera takes the frame's camera
  if (camera_) {
    ApplyCamera();

    if (const std::optional<GLenum> face = GLCulledFace(cull_face_)) {
      glEnable(GL_CULL_FACE);
      glCullFace(*face);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GLQualityHint(perspective_correction_));
    glPolygonMode(GL_FRONT_AND_BACK, GLPolygonMode(polygon_mode_));
    glShadeModel(GLShadeModel(shade_model_));
    // Smoothing only: the smoothing hints stay at what the context has.
    EnableIf(GL_POINT_SMOOTH, antialiasing_);
    EnableIf(GL_LINE_SMOOTH, antialiasing_);
    EnableIf(GL_POLYGON_SMOOTH, antialiasing_);
    EnableIf(GL_DITHER, dithering_);

    float ambient[4];
    color_ambient_->ToGLColor(ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    EnableIf(GL_LIGHTING, lighting_);

    if (fog_->Enabled()) {
      glEnable(GL_FOG);
      glFogi(GL_FOG_MODE, static_cast<GLint>(GLFogMode(fog_->Mode())));
      glFogf(GL_FOG_DENSITY, fog_->Density());
      glFogf(GL_FOG_START, fog_->StartDepth());
      glFogf(GL_FOG_END, fog_->EndDepth());
      float fog_color[4];
      fog_->Color()->ToGLColor(fog_color);
      glFogfv(GL_FOG_COLOR, fog_color);
      glHint(GL_FOG_HINT, GLQualityHint(fog_->Quality()));
    } else {
      glDisable(GL_FOG);
    }

    glMatrixMode(GL_MODELVIEW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);  // the axis cross is drawn unlit
    DrawCoordinates();
    EnableLights();
    SetDefaultMaterial();
    SetDefaultColor();
    EnableIf(GL_LIGHTING, lighting_);
    on_paint_(this);
  }
  if (pick_) {
    EndSelection();
    MakeCurrent(false);
    return;
  }
  if (capture_) ReadCapture();
  surface_->SwapBuffers();
  swapped_ = true;
  MakeCurrent(false);
}

void TOGLView::ApplyCamera() {
  if (!camera_) return;
  // Device pixels, so that the picture fills the view at any screen scale.
  const qreal ratio = DCHandle() ? DCHandle()->devicePixelRatio() : 1.0;
  const int width = static_cast<int>(std::lround(ClientWidth() * ratio));
  const int height = static_cast<int>(std::lround(ClientHeight() * ratio));
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // With no height the viewport has no pixels; any finite aspect serves.
  const float aspect = height != 0 ? static_cast<float>(static_cast<double>(width) / height) : 1.0f;
  // Picking narrows the view volume to one pixel, ahead of the whole camera.
  if (pick_) {
    GLint viewport[4] = {0, 0, width, height};
    gluPickMatrix(pick_->x, pick_->y, 1.0, 1.0, viewport);
  }
  gluPerspective(camera_->ViewAngle(), aspect, camera_->ViewNear(), camera_->ViewFar());
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const TOGLPosition& position = *camera_->Position();
  glTranslatef(-position.X(), -position.Y(), -position.Z());
  glMatrixMode(GL_PROJECTION);
  const TOGLRotation& rotation = *camera_->Rotation();
  glRotatef(rotation.Z(), 0.0f, 0.0f, 1.0f);
  glRotatef(rotation.X(), 1.0f, 0.0f, 0.0f);
  glRotatef(rotation.Y(), 0.0f, 1.0f, 0.0f);
  if (!pick_) {
    frame_camera_ = {true,
                     {{position.X(), position.Y(), position.Z()}, {rotation.X(), rotation.Y(), rotation.Z()}},
                     camera_->ViewAngle(),
                     camera_->ViewNear(),
                     camera_->ViewFar(),
                     aspect,
                     width,
                     height,
                     ratio};
  }
}

void TOGLView::DrawCoordinates() {
  if (!coordinates_->Visible()) return;
  const TRGB x = Rgb(coordinates_->ColorX());
  const TRGB y = Rgb(coordinates_->ColorY());
  const TRGB z = Rgb(coordinates_->ColorZ());
  const float length = coordinates_->Length();
  glPushMatrix();
  glLineWidth(1.0f);
  glDisable(GL_LINE_STIPPLE);
  glBegin(GL_LINES);
  DrawAxes(length, x, y, z);
  glEnd();
  // The negative half dashed.
  glEnable(GL_LINE_STIPPLE);
  glLineStipple(10, 0x5555);
  glBegin(GL_LINES);
  DrawAxes(-length, x, y, z);
  glEnd();
  glDisable(GL_LINE_STIPPLE);
  glPopMatrix();
}

void TOGLView::DrawAxes(float length, const TRGB& x, const TRGB& y, const TRGB& z) {
  glColor3f(x[0], x[1], x[2]);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(length, 0.0f, 0.0f);
  glColor3f(y[0], y[1], y[2]);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, length, 0.0f);
  glColor3f(z[0], z[1], z[2]);
  glVertex3f(0.0f, 0.0f, 0.0f);
  glVertex3f(0.0f, 0.0f, length);
}

void TOGLView::EnableLights() {
  for (GLenum light = GL_LIGHT0; light <= GL_LIGHT7; ++light) glEnable(light);
}

void TOGLView::SetDefaultMaterial() {
  static constexpr GLfloat kAmbient[] = {0.2f, 0.2f, 0.2f, 1.0f};
  static constexpr GLfloat kDiffuse[] = {0.8f, 0.8f, 0.8f, 1.0f};
  static constexpr GLfloat kSpecular[] = {0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr GLfloat kEmission[] = {0.0f, 0.0f, 0.0f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, kEmission);
  glMateriali(GL_FRONT_AND_BACK, GL_SHININESS, 0);
}

void TOGLView::SetDefaultColor() { glColor4f(1.0f, 1.0f, 1.0f, 1.0f); }
